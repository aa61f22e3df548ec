#include "shell/command_channel.h"

#include "common/ansi_text.h"
#include "common/logs.h"

namespace kestro {
namespace {

// Line ends at the end of a command are dropped: a script that writes its command with echo adds
// one, and no command ends in one.
void DropTrailingLineEnds(std::string& command) {
    while (!command.empty() && (command.back() == '\r' || command.back() == '\n')) command.pop_back();
}

bool HoldsControlCharacters(const std::string& text) {
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) return true;
    }
    return false;
}

// The start of a refused command for the error log, its control characters shown as "?".
std::string Sample(const std::string& text) {
    std::string sample = text.substr(0, 60);
    for (char& c : sample) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) c = '?';
    }
    return sample;
}

// Activates the window with a command that came from outside, unless it is longer than any command
// or holds control characters (binary data written to the slot by mistake, or a hostile writer):
// those reach the error log and change nothing.
void TakeCommand(Services& services, std::string command, std::size_t bytes, const char* channel,
                 const ActivateWithCommand& activate) {
    if (bytes > kMaxCommandBytes) {
        WriteErrorLog(services, std::string("Command refused (") + channel + "): " + std::to_string(bytes) +
                                    " bytes, longer than " + std::to_string(kMaxCommandBytes));
        return;
    }
    DropTrailingLineEnds(command);
    if (command.empty()) return;
    if (HoldsControlCharacters(command)) {
        WriteErrorLog(services, std::string("Command refused (") + channel + "): it holds control characters",
                      Sample(command));
        return;
    }
    WriteDebugLog(services, std::string("Command (") + channel + ")", command);
    activate(command);
}

}  // namespace

std::size_t ReadMailSlot(MailSlot& slot, std::string& text) {
    std::size_t size = 0;
    std::size_t waiting = 0;
    if (!slot.Peek(size, waiting) || size == 0 || waiting == 0) return 0;
    std::string bytes;
    if (!slot.Take(size, bytes) || bytes.empty()) return 0;
    if (bytes[0] == '\0') {
        text.clear();
    } else {
        text += AnsiToUtf8(bytes);
    }
    return bytes.size();
}

void ScanForCommand(Services& services, MailSlot& slot, const ActivateWithCommand& activate) {
    services.state.CurrentStep = "ScanForCommand : Initialisation";
    std::string command;
    const std::size_t bytes = ReadMailSlot(slot, command);
    if (bytes == 0 || command.empty()) return;
    TakeCommand(services, std::move(command), bytes, "mail slot", activate);
}

void ExecuteCommand(Services& services, const std::string& command, const ActivateWithCommand& activate) {
    services.state.CurrentStep = "Form_LinkExecute";
    TakeCommand(services, command, Utf8ToAnsi(command).size(), "DDE", activate);
}

}  // namespace kestro
