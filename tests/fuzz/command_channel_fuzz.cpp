// The commands other programs send: a message in the mail slot (ANSI bytes) and a DDE execute (the
// same text), and the /play command they carry. Both channels must take or refuse a text alike; a
// command taken is short, ends in no line break and holds no control character; the /play fields
// are read field by field as written.
#include <string>
#include <string_view>
#include <vector>

#include "common/ansi_text.h"
#include "fixtures/fake_services.h"
#include "fuzz_target.h"
#include "platform/fake/fake_mail_slot.h"
#include "shell/command_channel.h"
#include "shell/play_command.h"

namespace {

// The field up to the delimiter, which goes with it; without the delimiter the field is empty and
// the text stays.
std::string Take(std::string& rest, std::string_view delimiter) {
    const std::size_t at = rest.find(delimiter);
    if (at == std::string::npos) return {};
    std::string field = rest.substr(0, at);
    rest.erase(0, at + delimiter.size());
    return field;
}

void CheckPlay(const std::string& command) {
    FUZZ_CHECK(kestro::IsPlayCommand(command) == (command.rfind("/play", 0) == 0));
    const kestro::PlayCommand play = kestro::ParsePlayCommand(command);
    std::string rest = "|" + command;
    Take(rest, ":");
    const bool flagT = Take(rest, "|").find('T') != std::string::npos;
    const std::string search = Take(rest, "|");
    const std::string description = Take(rest, "|");
    const bool extra = Take(rest, "|") == "-1";
    Take(rest, ",");
    Take(rest, ",");
    const std::string hostTag = Take(rest, "|");
    FUZZ_CHECK(play.FlagT == flagT);
    FUZZ_CHECK_EQ(play.FollowUpSearch, search);
    FUZZ_CHECK_EQ(play.AppDescription, description);
    FUZZ_CHECK(play.ExtraData == extra);
    FUZZ_CHECK_EQ(play.HostTag, hostTag);
}

void CheckTaken(const std::vector<std::string>& taken) {
    for (const std::string& command : taken) {
        FUZZ_CHECK(!command.empty());
        FUZZ_CHECK(kestro::Utf8ToAnsi(command).size() <= kestro::kMaxCommandBytes);
        for (const char c : command) {
            const auto code = static_cast<unsigned char>(c);
            FUZZ_CHECK(code >= 32 && code != 127);
        }
    }
}

}  // namespace

KESTRO_FUZZ_TARGET(command_channel) {
    const std::string bytes(kestro::fuzz::InputText(data, size));
    kestro::FakeServices fake;
    fake.state.InstallPath = "C:\\Kestro";

    kestro::FakeMailSlot slot;
    slot.Create("\\\\.\\mailslot\\kestro");
    slot.waiting.push_back(bytes);
    std::vector<std::string> bySlot;
    kestro::ScanForCommand(fake.services, slot, [&](const std::string& c) { bySlot.push_back(c); });
    FUZZ_CHECK(bySlot.size() <= 1);
    CheckTaken(bySlot);

    if (!bytes.empty() && bytes[0] != '\0') {
        // The same text as a DDE execute: taken or refused alike, and the same command.
        std::vector<std::string> byDde;
        kestro::ExecuteCommand(fake.services, kestro::AnsiToUtf8(bytes), [&](const std::string& c) { byDde.push_back(c); });
        FUZZ_CHECK(byDde == bySlot);
    }

    // A DDE execute of the input taken as UTF-8 text.
    std::vector<std::string> byText;
    kestro::ExecuteCommand(fake.services, bytes, [&](const std::string& c) { byText.push_back(c); });
    CheckTaken(byText);
    for (const std::string& command : bySlot) CheckPlay(command);
    for (const std::string& command : byText) CheckPlay(command);
    CheckPlay(bytes);
    return 0;
}
