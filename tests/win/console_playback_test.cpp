// Definition playback into a console: Wine's console running cmd receives the address of the served
// console definition, and the console's screen is read back; and the resident program, over a console
// that no served definition names, leaves a server's record of commands on the prompt line unrun.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/control_ids.h"
#include "common/tags.h"
#include "fixtures/http_fixture.h"
#include "fixtures/wait_until.h"
#include "interfacing/interface_defs.h"
#include "interfacing/playback.h"
#include "platform/win32/wide.h"
#include "prepared_installation.h"
#include "program_runner.h"
#include "real_desktop.h"
#include "resident_program.h"

namespace kestro {
namespace {

// The process started by parent with this executable name; 0 when there is none (yet).
DWORD ChildProcess(DWORD parent, const wchar_t* exeName) {
    DWORD found = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parent && lstrcmpiW(entry.szExeFile, exeName) == 0) found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

// Where the cursor of a console screen is, and the text from the start of a row up to it: a line
// longer than the screen is wide goes on in the rows below.
struct Cursor {
    int row = -1;
    int column = 0;
    std::string text;
    bool operator==(const Cursor& o) const { return row == o.row && column == o.column && text == o.text; }
};
// `wineconsole cmd`, started for one test and ended with it. Its screen is read by attaching to
// cmd's console for a moment, as the program's own console input does to write into it.
class WineConsole {
public:
    // cmd with its arguments (cmd /k title T: the console titled T).
    explicit WineConsole(const std::wstring& cmd = L"cmd") {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring command = L"wineconsole.exe " + cmd;
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) return;
        const ULONGLONG deadline = GetTickCount64() + 15000;
        while (GetTickCount64() < deadline && !window_) {
            testing::PumpMessages(50);
            if (!cmd_) cmd_ = ChildProcess(pi_.dwProcessId, L"cmd.exe");
            if (cmd_ && AttachConsole(cmd_)) {
                window_ = GetConsoleWindow();
                FreeConsole();
            }
        }
        // Ready once cmd shows its prompt.
        while (GetTickCount64() < deadline && CursorFrom().text.empty()) testing::PumpMessages(50);
    }
    ~WineConsole() {
        if (cmd_) {
            if (HANDLE cmd = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, cmd_)) {
                TerminateProcess(cmd, 0);
                WaitForSingleObject(cmd, 5000);
                CloseHandle(cmd);
            }
        }
        if (pi_.hProcess) {
            TerminateProcess(pi_.hProcess, 0);
            WaitForSingleObject(pi_.hProcess, 5000);
            CloseHandle(pi_.hThread);
            CloseHandle(pi_.hProcess);
        }
    }
    WineConsole(const WineConsole&) = delete;
    WineConsole& operator=(const WineConsole&) = delete;

    HWND Window() const { return window_; }

    // The cursor, with the text from the start of the row fromRow (the cursor's own row when -1).
    Cursor CursorFrom(int fromRow = -1) const {
        Cursor cursor;
        if (!cmd_ || !AttachConsole(cmd_)) return cursor;
        HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (out != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(out, &info)) {
            const int row = fromRow < 0 ? info.dwCursorPosition.Y : fromRow;
            const int cells = (info.dwCursorPosition.Y - row) * info.dwSize.X + info.dwCursorPosition.X;
            std::wstring text(static_cast<std::size_t>(cells > 0 ? cells : 0), L' ');
            DWORD read = 0;
            if (text.empty() || ReadConsoleOutputCharacterW(out, text.data(), static_cast<DWORD>(text.size()),
                                                            COORD{0, static_cast<SHORT>(row)}, &read)) {
                cursor.row = info.dwCursorPosition.Y;
                cursor.column = info.dwCursorPosition.X;
                cursor.text = win32::ToUtf8(text.substr(0, read));
            }
        }
        if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
        FreeConsole();
        return cursor;
    }

    // The cursor and the text from the row fromRow, once the cursor has moved from where it was and
    // then stopped (cmd echoes the input as it reads it).
    Cursor SettledCursorFrom(const Cursor& before) const {
        Cursor last = CursorFrom(before.row);
        for (int stable = 0, i = 0; stable < 5 && i < 200; ++i) {
            testing::PumpMessages(50);
            const Cursor now = CursorFrom(before.row);
            const bool moved = now.row != before.row || now.column != before.column;
            stable = (now == last && moved) ? stable + 1 : 0;
            last = now;
        }
        return last;
    }

private:
    PROCESS_INFORMATION pi_{};
    DWORD cmd_ = 0;
    HWND window_ = nullptr;
};

// The console definition the lookup server serves, from the installation's Definitions.xml.
std::string ServedConsoleDefinition() {
    std::ifstream in(win32::ToUtf8(testing::InstallFolder() + L"\\Definitions.xml"), std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    const std::string text = file.str();
    const std::string data = GetBetweenTags("<DefData>", std::string_view(text), "</DefData>");
    for (const DefinitionRecord& r : ReadDefinitionRecords(data, 1000)) {
        if (r.desc == "Console window") return r.def;
    }
    return {};
}

// A console whose input can't be reached (this program might have a console of its own), so that
// the playback falls back on what else the window takes.
class UnreachableConsole : public ConsoleInput {
public:
    explicit UnreachableConsole(ConsoleInput& real) : real_(real) {}
    ConsoleTyping TypeInto(WindowId, const std::string&) override { return {ConsoleTyping::Outcome::NoConsole, {}}; }
    bool IsClassicConsoleWindow(WindowId window) override { return real_.IsClassicConsoleWindow(window); }

private:
    ConsoleInput& real_;
};

class ConsolePlayback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::PreparedInstallation());
        // The program is a Windows program without a console, and a process attached to a console
        // can reach no other: this test program lets go of its own (its output goes to a pipe, not
        // to the console).
        FreeConsole();
    }
};

TEST_F(ConsolePlayback, TheServedConsoleDefinitionTypesOneLineAtThePromptAndLeavesEnterToTheUser) {
    const std::string definition = ServedConsoleDefinition();
    ASSERT_FALSE(definition.empty()) << "no Console window definition in the installation's Definitions.xml";
    testing::RealDesktop real;
    UnreachableConsole unreachable(real.Console());
    const struct {
        const char* name;
        ConsoleInput* console;  // nothing: the real one
        const char* company;
    } cases[] = {
        // Characters with no key on the test display's layout ("(", ")") reach the program too.
        {"into the console's input buffer", nullptr, "Acme (UK) Ltd"},
        {"as keystrokes when the input buffer is out of reach", &unreachable, "Acme1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WineConsole console;
        ASSERT_TRUE(console.Window()) << "wineconsole cmd did not start";
        ASSERT_TRUE(testing::BringToFront(console.Window()));
        const Cursor prompt = console.CursorFrom();
        ASSERT_FALSE(prompt.text.empty());

        PlaybackAddress address;
        address.company = c.company;
        address.line1 = "Albert Gardens";
        address.town = "Welford";
        address.county = "Aberdeenshire";
        address.postcode = "AB1 1JL";
        PlaybackWindow window;
        window.target = static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(console.Window()));
        PlaybackDesktop desktop = real.Desktop(c.console);
        const PlaybackResult result = PlayDefinition(definition, 1, address, window, desktop);
        EXPECT_EQ(result.stopped, PlaybackStop::None) << result.stopDetail;

        // After the prompt, and no Enter: cmd has not run the line (which would print a message and
        // a new prompt); the cursor waits after it, the line wrapped on the narrow screen as typed.
        EXPECT_EQ(console.SettledCursorFrom(prompt).text,
                  prompt.text + c.company + ", Albert Gardens, Welford, Aberdeenshire, AB1 1JL");
    }
}

// The file the record's commands would write, were they run.
const wchar_t* const kCommandsRan = L"C:\\pwned.txt";

std::string ClassNameOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return win32::ToUtf8(name);
}

// A lookup server whose one record holds commands, organisation and first line alike.
class ResidentProgramOverAConsole : public testing::ResidentProgram {
protected:
    void PrepareInstallation() override {
        // The console is read by attaching to it, which a process with a console of its own can't.
        FreeConsole();
        DeleteFileW(kCommandsRan);
        testing::SetUserServer(server_.Base().c_str());
    }
    void TearDown() override {
        testing::SetUserServer(nullptr);
        ResidentProgram::TearDown();
        DeleteFileW(kCommandsRan);
    }

    testing::FixtureServer server_{[](const std::string& line) {
        if (line.find("/AppQueryData.aspx?") != std::string::npos) {
            return testing::HttpReply("<Confirm>Yes</Confirm><COID>51234</COID><CreditsLeft>10</CreditsLeft>"
                                      "<AddressData><record><id>501</id><Line>1 Safe Street, Marshby</Line></record>"
                                      "</AddressData>");
        }
        if (line.find("/AppQueryGetRecord.aspx?") != std::string::npos) {
            return testing::HttpReply(
                "<Confirm>Yes</Confirm><record><organisation>echo PWNED > C:\\pwned.txt</organisation>"
                "<line1>echo SECOND >> C:\\pwned.txt</line1><line2></line2><line3></line3><town>Marshby</town>"
                "<county></county><postcode>AB1 2CD</postcode><country>England</country></record>");
        }
        return testing::HttpReply("", 404, "Not Found");
    }};
};

// The console is titled as Windows titles the one of the Start menu, which no served definition
// names: the catch-all definition, Enter after each field, is chosen. The console's window class
// tells the playback what the window is, and the address waits on the prompt line for the user.
TEST_F(ResidentProgramOverAConsole, ARecordOfCommandsWaitsOnThePromptLineAndNothingRuns) {
    WineConsole console(L"cmd /k title Command Prompt");
    ASSERT_TRUE(console.Window()) << "wineconsole cmd did not start";
    SCOPED_TRACE("the console's window class: " + ClassNameOf(console.Window()));
    ASSERT_TRUE(testing::WaitUntil([&] { return testing::WindowText(console.Window()) == L"Command Prompt"; }, 10,
                                   [] { testing::PumpMessages(50); }))
        << win32::ToUtf8(testing::WindowText(console.Window()));

    ASSERT_GE(ActivateOver(console.Window(), {VK_CONTROL, VK_F12}), 0);
    EXPECT_NE(testing::WindowText(main_).find(L"Application not defined"), std::wstring::npos)
        << win32::ToUtf8(testing::WindowText(main_));
    const Cursor prompt = console.CursorFrom();
    ASSERT_FALSE(prompt.text.empty());
    ASSERT_GE(SearchAndWaitForRows("AB1 2CD"), 0) << win32::ToUtf8(testing::WindowText(main_));
    testing::PressKeys({VK_RETURN});

    // The whole address after the prompt, on its line (wrapped on the narrow screen as typed), with
    // the cursor after it: cmd has run nothing, which would print and show a new prompt.
    EXPECT_EQ(console.SettledCursorFrom(prompt).text,
              prompt.text + "echo PWNED > C:\\pwned.txt echo SECOND >> C:\\pwned.txt Marshby AB1 2CD");
    EXPECT_EQ(GetFileAttributesW(kCommandsRan), INVALID_FILE_ATTRIBUTES) << "the record's commands ran";
}

}  // namespace
}  // namespace kestro
