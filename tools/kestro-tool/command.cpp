#ifdef _WIN32
#include <windows.h>

#include <ostream>
#include <string>

#include "commands.h"
#include "common/ansi_text.h"
#include "common/numbers.h"
#include "common/settings.h"
#include "platform/win32/dde_execute.h"
#include "platform/win32/win32_mail_slot.h"
#include "platform/win32/win32_registry.h"
#include "delivery/returned_data.h"
#include "shell/command_channel.h"

namespace kestro::tool {
namespace {

constexpr unsigned kDdeExecuteTimeoutMs = 10000;
constexpr DWORD kReturnedDataPollMs = 100;

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

}  // namespace

// kestro-tool command [--dde] [--wait SECONDS] TEXT: sends TEXT to the running lookup program as a
// companion program does, through its mail slot (or as a DDE execute), and with --wait prints the
// address it hands back through ReturnedData.
int SendCommand(const Args& args, std::ostream& out, std::ostream& err) {
    bool dde = false;
    long waitSeconds = -1;
    Args rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dde") {
            dde = true;
        } else if (args[i] == "--wait") {
            const auto n = i + 1 < args.size() ? WholeNumber32(args[i + 1]) : std::nullopt;
            if (!n || *n < 1 || *n > 86400) {
                return ArgumentError(err, "command", "--wait needs a whole number of seconds from 1 to 86400");
            }
            waitSeconds = *n;
            ++i;
        } else if (args[i].size() > 1 && args[i][0] == '-' && args[i][1] == '-') {
            return ArgumentError(err, "command", UnexpectedArgumentProblem(args[i]));
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 1 || rest[0].empty()) return ArgumentError(err, "command", OneArgumentProblem(rest, "TEXT"));
    const std::string& text = rest[0];

    Win32Registry registry;
    // The program answers "ZZZZRunning" and its window when it takes the command, then the address.
    // Marking the answer as pending first keeps an answer of an earlier lookup from being read as
    // this one's.
    if (waitSeconds > 0) SaveSetting(registry, kReturnedDataSection, kReturnedDataKey, kCommandRunningStatus);

    std::string error;
    if (dde) {
        if (!win32::DdeExecute(kDdeApplication, kDdeTopic, text, kDdeExecuteTimeoutMs, error)) {
            err << "kestro-tool command: " << error << "; is the lookup program running?\n";
            return 1;
        }
    } else {
        const std::string slot = GetSetting(registry, kMailSlotSettingSection, kMailSlotSettingKey, "");
        if (slot.empty()) {
            err << "kestro-tool command: no lookup program has published a mail slot for this user; start it first\n";
            return 1;
        }
        if (!WriteMailSlotMessage(slot, Utf8ToAnsi(text), error)) {
            err << "kestro-tool command: " << error << "; is the lookup program running?\n";
            return 1;
        }
    }
    if (waitSeconds <= 0) return 0;

    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(waitSeconds) * 1000;
    for (;;) {
        const std::string answer = GetSetting(registry, kReturnedDataSection, kReturnedDataKey, "");
        if (!StartsWith(answer, kCommandRunningStatus)) {
            out << answer << "\n";
            return 0;
        }
        if (GetTickCount64() >= deadline) {
            err << "kestro-tool command: no address came back within " << waitSeconds << " seconds\n";
            return 1;
        }
        Sleep(kReturnedDataPollMs);
    }
}

}  // namespace kestro::tool
#endif
