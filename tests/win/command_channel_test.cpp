// Other programs driving the lookup window: commands written to the program's mail slot or sent
// as DDE executes call the window up as the hot key does, and the chosen address comes back
// through ReturnedData, here read by kestro-tool command --wait as a companion program would.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../app/control_ids.h"
#include "common/program_state.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_mail_slot.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_system_info.h"
#include "program_runner.h"
#include "resident_program.h"
#include "shell/command_channel.h"

namespace kestro::testing {
namespace {

std::string PublishedSlot() {
    HKEY key = nullptr;
    wchar_t value[512] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VB and VBA Program Settings\\KestroLookup\\Installed", 0,
                      KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryValueExW(key, L"Mail", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(key);
    }
    return win32::ToUtf8(value);
}

std::string InstallFileText(const std::wstring& name) {
    std::ifstream file(std::filesystem::path(InstallFolder() + L"\\" + name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WriteToProgram(const std::string& bytes) {
    std::string error;
    const bool ok = WriteMailSlotMessage(PublishedSlot(), bytes, error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

// The program's message box that shows this text, once it is up.
HWND WaitForMessageBox(DWORD pid, const std::wstring& text, DWORD milliseconds) {
    return FindDialogOf(pid, [&](HWND w) { return AllText(w).find(text) != std::wstring::npos; }, milliseconds);
}

// The control's text once it holds the needle (the program may be busy a moment); the last text read.
std::string ControlTextHolding(HWND control, const std::string& needle) {
    std::string text = ControlText(control);
    for (const ULONGLONG end = GetTickCount64() + 5000;
         text.find(needle) == std::string::npos && GetTickCount64() < end;) {
        PumpMessages(50);
        text = ControlText(control);
    }
    return text;
}

// The lines of the program's debug log that tell of a command taken, in order.
std::vector<std::string> CommandsLogged() {
    std::vector<std::string> lines;
    std::istringstream log(InstallFileText(L"debugLog1.log"));
    for (std::string line; std::getline(log, line);) {
        if (line.find("Command (") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

class CommandedProgram : public ResidentProgram {
protected:
    void PrepareInstallation() override {
        // The debug log tells which commands the program took, and in which order.
        WriteInstallFile(L"debugLog.flg", "1");
        DeleteFileW((InstallFolder() + L"\\debugLog1.log").c_str());
    }
    void TearDown() override {
        DeleteFileW((InstallFolder() + L"\\debugLog.flg").c_str());
        ResidentProgram::TearDown();
    }

    // kestro-tool command with these arguments, run beside the test, while the test drives the window.
    std::future<ToolRun> StartCommand(const std::wstring& arguments) {
        return std::async(std::launch::async, [arguments] { return RunKestroTool(L"command " + arguments); });
    }

    // The first row chosen with Enter once the follow-up search has listed the rows.
    void ChooseFirstRowWhenListed() {
        HWND list = GetDlgItem(main_, IDC_LSTITEMS);
        const ULONGLONG deadline = GetTickCount64() + 20000;
        while (GetTickCount64() < deadline &&
               !(IsWindowVisible(main_) && SendMessageW(list, LB_GETCOUNT, 0, 0) > 0 && FocusOf(main_) == list)) {
            // Pumping: a DDE client's connect asks every top-level window, this test's own ones too,
            // and waits for each to answer.
            PumpMessages(10);
        }
        ASSERT_GT(SendMessageW(list, LB_GETCOUNT, 0, 0), 0)
            << "the command's search listed nothing; window " << (IsWindowVisible(main_) ? "shown" : "hidden")
            << ", search box \"" << ControlText(GetDlgItem(main_, IDC_TXTFIND)) << "\", commands taken "
            << CommandsLogged().size();
        ASSERT_TRUE(BringToFront(main_));
        PressKeys({VK_RETURN});
        HWND line1 = GetDlgItem(main_, IDC_TXTLINE1);
        for (const ULONGLONG end = GetTickCount64() + 5000; ControlText(line1).empty() && GetTickCount64() < end;) {
            PumpMessages(10);
        }
        EXPECT_FALSE(ControlText(line1).empty()) << "focus " << GetDlgCtrlID(FocusOf(main_)) << " foreground "
                                                 << (GetForegroundWindow() == main_) << " rows "
                                                 << SendMessageW(list, LB_GETCOUNT, 0, 0) << " selected "
                                                 << SendMessageW(list, LB_GETCURSEL, 0, 0);
    }
};

// The hand-over of the first test record: company, lines 1 to 3, town, county, postcode, country and
// the 19 extra fields, joined by "|".
bool IsFirstTestRecordHandOver(const std::string& text) {
    return text.rfind("|1 Victoria Rd|The East side||Marshby|Cambridgeshire|ZZ99 4IU|", 0) == 0 &&
           std::count(text.begin(), text.end(), '|') == 26;
}

TEST_F(CommandedProgram, MailSlotPlayCommandHandsTheChosenAddressBackToTheCaller) {
    const auto start = std::chrono::steady_clock::now();
    auto tool = StartCommand(L"--wait 30 \"/play:|ZZ99|Caller|\"");
    ChooseFirstRowWhenListed();
    const ToolRun run = tool.get();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 0u) << run.out;
    EXPECT_TRUE(IsFirstTestRecordHandOver(run.Text())) << run.out;
    std::printf("[ figure ] command --wait through the mail slot, search and Enter included: %.0f ms\n", ms);
    // The caller's application is named on the paste button.
    EXPECT_EQ(ControlTextHolding(GetDlgItem(main_, IDC_COMMAND1), "Caller"), "Paste to Caller (Left Dbl Click)");
    // Nothing is typed anywhere: the window stays up with the chosen address in its boxes.
    EXPECT_EQ(ControlText(GetDlgItem(main_, IDC_TXTLINE1)), "1 Victoria Rd");
    EXPECT_EQ(notepad_.Text(), "");
}

TEST_F(CommandedProgram, DdeExecuteOfTheSameCommandHasTheSameEffect) {
    auto tool = StartCommand(L"--dde --wait 30 \"/play:|ZZ99|Caller|\"");
    // The window tells of the opened conversation first; the command runs once the box is closed.
    HWND open = WaitForMessageBox(pid_, L"Open", 15000);
    ASSERT_NE(open, nullptr) << "no \"Open\" box";
    EXPECT_FALSE(IsWindowVisible(main_));
    PostMessageW(open, WM_COMMAND, IDOK, 0);
    ChooseFirstRowWhenListed();
    const ToolRun run = tool.get();
    EXPECT_EQ(run.status, 0u) << run.out;
    EXPECT_TRUE(IsFirstTestRecordHandOver(run.Text())) << run.out;
}

TEST_F(CommandedProgram, MessagesWrittenAtOnceAreTakenOnePerTickInOrderAndAByteZeroIsNothing) {
    ASSERT_TRUE(WriteToProgram(std::string(1, '\0')));
    for (const char* caller : {"First", "Second", "Third"}) {
        ASSERT_TRUE(WriteToProgram(std::string("/play:||") + caller + "|"));
    }
    std::vector<std::string> taken;
    for (const ULONGLONG end = GetTickCount64() + 10000; taken.size() < 3 && GetTickCount64() < end;) {
        PumpMessages(50);
        taken = CommandsLogged();
    }
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_NE(taken[0].find("/play:||First|"), std::string::npos) << taken[0];
    EXPECT_NE(taken[1].find("/play:||Second|"), std::string::npos) << taken[1];
    EXPECT_NE(taken[2].find("/play:||Third|"), std::string::npos) << taken[2];
    EXPECT_EQ(ControlTextHolding(GetDlgItem(main_, IDC_COMMAND1), "Third"), "Paste to Third (Left Dbl Click)");
}

TEST_F(CommandedProgram, OversizedAndBinaryMessagesAreLoggedAndChangeNothing) {
    ASSERT_TRUE(WriteToProgram(std::string(64 * 1024, 'A')));
    std::string garbage;
    for (int i = 0; i < 300; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
    ASSERT_TRUE(WriteToProgram(garbage));
    std::string errors;
    for (const ULONGLONG end = GetTickCount64() + 10000;
         errors.find("control characters") == std::string::npos && GetTickCount64() < end;) {
        PumpMessages(50);
        errors = InstallFileText(L"Error1.log");
    }
    EXPECT_NE(errors.find("65536 bytes, longer than 4096"), std::string::npos) << errors;
    EXPECT_NE(errors.find("it holds control characters"), std::string::npos) << errors;
    EXPECT_FALSE(IsWindowVisible(main_));
    // Still answering, and still taking commands.
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer), 0);
    ASSERT_TRUE(WriteToProgram("/play:||After|"));
    for (const ULONGLONG end = GetTickCount64() + 10000; !IsWindowVisible(main_) && GetTickCount64() < end;) {
        PumpMessages(50);
    }
    EXPECT_TRUE(IsWindowVisible(main_));
}

// Another program of this session holds the session's slot 1 (a copy still ending, or any program
// that took the name first; mail-slot names are the machine's): the program takes slot 2 and
// publishes that one, named after the session as slot 1 is.
class ProgramBesideAnotherCopy : public CommandedProgram {
protected:
    void PrepareInstallation() override {
        CommandedProgram::PrepareInstallation();
        ASSERT_TRUE(otherCopy_.Create(MailSlotName(1)));
    }
    static std::string MailSlotName(int n) {
        DWORD session = 0;
        EXPECT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &session));
        return "\\\\.\\mailslot\\rurezuze\\slot-session" + std::to_string(session) + "-" + std::to_string(n);
    }
    Win32MailSlot otherCopy_;
};

TEST_F(ProgramBesideAnotherCopy, TakesTheNextSlotAndPublishesIt) {
    EXPECT_EQ(PublishedSlot(), MailSlotName(2));
    ASSERT_TRUE(WriteToProgram("/play:||Second copy|"));
    for (const ULONGLONG end = GetTickCount64() + 10000; !IsWindowVisible(main_) && GetTickCount64() < end;) {
        PumpMessages(50);
    }
    EXPECT_TRUE(IsWindowVisible(main_));
    std::size_t size = 0, waiting = 0;
    EXPECT_TRUE(otherCopy_.Peek(size, waiting));
    EXPECT_EQ(waiting, 0u) << "the command went to the other copy's slot";
}

// The logon session's SID of this process's token, as Windows writes it ("S-1-5-5-X-Y").
std::string TokenLogonSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return "";
    DWORD size = 0;
    GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::string text;
    if (size != 0 && GetTokenInformation(token, TokenGroups, buffer.data(), size, &size)) {
        const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
        for (DWORD i = 0; i < groups->GroupCount && text.empty(); ++i) {
            LPWSTR sid = nullptr;
            if ((groups->Groups[i].Attributes & SE_GROUP_LOGON_ID) == SE_GROUP_LOGON_ID &&
                ConvertSidToStringSidW(groups->Groups[i].Sid, &sid)) {
                text = win32::ToUtf8(sid);
                LocalFree(sid);
            }
        }
    }
    CloseHandle(token);
    return text;
}

// Only the programs of the user's own logon session may write commands: the slot's access list, as
// Windows reads it back, holds one entry, allowing this logon session, and none for everyone, the
// network or another session. (Wine keeps the list but does not enforce it: the refusal of other
// writers is seen on Windows only.)
TEST(CommandMailSlot, AllowsOnlyThisLogonSession) {
    const std::string logonSid = TokenLogonSid();
    ASSERT_EQ(logonSid.rfind("S-1-5-5-", 0), 0u) << logonSid;
    Win32MailSlot slot;
    ASSERT_TRUE(slot.Create("\\\\.\\mailslot\\kestro-tests\\security" + std::to_string(GetCurrentProcessId())));
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(static_cast<HANDLE>(slot.Handle()), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    LPWSTR text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                                     DACL_SECURITY_INFORMATION, &text, nullptr));
    const std::string sddl = win32::ToUtf8(text);
    LocalFree(text);
    std::printf("[ figure ] the command slot's access list as Windows returns it: %s\n", sddl.c_str());
    ASSERT_NE(dacl, nullptr) << "no access list: everyone may write; " << sddl;
    std::vector<std::string> entries;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, &ace));
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        ASSERT_EQ(header->AceType, ACCESS_ALLOWED_ACE_TYPE) << sddl;
        LPWSTR sid = nullptr;
        ASSERT_TRUE(ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, &sid));
        entries.push_back(win32::ToUtf8(sid));
        LocalFree(sid);
    }
    LocalFree(descriptor);
    EXPECT_EQ(entries, std::vector<std::string>{logonSid}) << sddl;
}

// The channel itself under load: 1,000 messages written as fast as a writer can, read by the poll's
// own scan, all arrive once and in order.
TEST(CommandChannelLoad, AThousandMessagesArriveOnceAndInOrder) {
    ProgramState state;
    Win32FileSystem files;
    Win32Registry registry;
    Win32Clock clock;
    Win32SystemInfo system;
    Services services{state, files, registry, clock, system};
    Win32MailSlot slot;
    const std::string name = "\\\\.\\mailslot\\kestro-tests\\load" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(slot.Create(name));

    constexpr int kMessages = 1000;
    const auto start = std::chrono::steady_clock::now();
    std::thread writer([&] {
        std::string error;
        for (int i = 0; i < kMessages; ++i) {
            if (!WriteMailSlotMessage(name, "/play:||Caller " + std::to_string(i) + "|", error)) break;
        }
    });
    std::vector<std::string> taken;
    const ActivateWithCommand record = [&](const std::string& command) { taken.push_back(command); };
    for (const ULONGLONG end = GetTickCount64() + 30000; taken.size() < kMessages && GetTickCount64() < end;) {
        const std::size_t before = taken.size();
        ScanForCommand(services, slot, record);
        if (taken.size() == before) Sleep(1);
    }
    writer.join();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ScanForCommand(services, slot, record);  // nothing more waits
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(kMessages));
    for (int i = 0; i < kMessages; ++i) {
        ASSERT_EQ(taken[i], "/play:||Caller " + std::to_string(i) + "|") << "message " << i;
    }
    std::printf("[ figure ] 1,000 mail-slot messages written and read back in order: %.0f ms (the program takes one"
                " per 200 ms tick: 200 s for 1,000)\n",
                ms);
}

}  // namespace
}  // namespace kestro::testing
