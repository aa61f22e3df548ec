// The resident program end to end, driven from outside as a user would: a hot key pressed over
// Wine's notepad brings the lookup window up, captioned for Notepad with the focus in the search
// box; the hot-key dialog changes the live combination; a combination another program holds is
// reported once.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/control_ids.h"
#include "../../app/copy_window_ids.h"
#include "../../app/hot_key_window_ids.h"
#include "fixtures/http_fixture.h"
#include "fixtures/wait_until.h"
#include "interfacing/playback.h"
#include "interfacing/playback_recorder.h"
#include "prepared_installation.h"
#include "program_runner.h"
#include "resident_program.h"

namespace kestro::testing {
namespace {

// Opens the hot-key dialog of the program and ticks Ctrl + Alt + the key (Windows key off).
HWND ChooseCtrlAltKeyInDialog(HWND main, DWORD pid, const wchar_t* key) {
    PostMessageW(main, WM_COMMAND, IDM_HOTKEY, 0);
    HWND dialog = FindDialogOf(pid, L"", 10000);
    if (!dialog) return nullptr;
    SendDlgItemMessageW(dialog, IDC_HK_CTRL, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageW(dialog, IDC_HK_ALT, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageW(dialog, IDC_HK_WIN, BM_SETCHECK, BST_UNCHECKED, 0);
    SendDlgItemMessageW(dialog, IDC_HK_COMBO1, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(key));
    return dialog;
}

// The pauses the served Notepad definition makes when it types the first test address.
double NotepadDefinitionPauses() {
    std::ifstream file(std::filesystem::path(InstallFolder() + L"\\Definitions.xml"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    const auto start = all.find("<def>Notepad,");
    if (start == std::string::npos) return 0;
    const std::string definition = all.substr(start + 5, all.find("</def>", start) - start - 5);
    PlaybackAddress address;
    address.line1 = "1 Victoria Rd";
    address.line2 = "The East side";
    address.town = "Marshby";
    address.county = "Cambridgeshire";
    address.postcode = "ZZ99 4IU";
    PlaybackRecorder recorder;
    PlaybackDesktop desktop = recorder.Desktop();
    PlayDefinition(definition, 1, address, PlaybackWindow{}, desktop);
    return recorder.PausedSeconds();
}

TEST_F(ResidentProgram, CtrlF12OverNotepadBringsTheWindowUpForNotepadWithAFreshList) {
    EXPECT_FALSE(IsWindowVisible(main_));
    const double ms = ActivateOverNotepad({VK_CONTROL, VK_F12});
    ASSERT_GE(ms, 0) << "the lookup window did not come up with the focus in its search box";
    std::printf("[ figure ] hot key to lookup window with the caret in the search box: %.1f ms\n", ms);
    EXPECT_NE(WindowText(main_).find(L"Notepad"), std::wstring::npos) << WindowText(main_);
    EXPECT_EQ(GetForegroundWindow(), main_);

    // A search fills the list; the next activation starts afresh.
    HWND find = GetDlgItem(main_, IDC_TXTFIND);
    HWND list = GetDlgItem(main_, IDC_LSTITEMS);
    SendMessageW(find, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ZZ99"));
    SendMessageW(main_, WM_COMMAND, MAKEWPARAM(IDC_COMMAND6, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main_, IDC_COMMAND6)));
    EXPECT_GT(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(WindowText(find), L"");
}

// The whole road of a lookup by keyboard alone: the hot key over notepad, the test postcode and
// Enter, then Enter on the first row: the address is typed into notepad, field after field.
TEST_F(ResidentProgram, TestPostcodeAndEnterTwiceTypeTheAddressIntoNotepad) {
    SetClipboardText(L"the user's own clipboard text");
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    ASSERT_GE(SearchAndWaitForRows("ZZ99"), 0) << "no rows with the focus on the list";
    ASSERT_EQ(SendMessageW(GetDlgItem(main_, IDC_LSTITEMS), LB_GETCOUNT, 0, 0), 19);
    const auto enter = std::chrono::steady_clock::now();
    PressKeys({VK_RETURN});
    // The definition types with pauses between the fields: wait for the whole address.
    const std::string expected = "1 Victoria Rd\r\nThe East side\r\nMarshby\r\nCambridgeshire\r\nZZ99 4IU\r\n";
    std::string typed;
    for (const ULONGLONG end = GetTickCount64() + 15000; typed != expected && GetTickCount64() < end;) {
        PumpMessages(50);
        typed = notepad_.Text();
    }
    EXPECT_EQ(typed, expected);
    const double deliveredMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - enter).count();
    std::printf("[ figure ] Enter on the row to the address complete in notepad: %.0f ms (the Notepad definition's"
                " pauses: %.0f ms)\n",
                deliveredMs, 1000 * NotepadDefinitionPauses());
    EXPECT_FALSE(IsWindowVisible(main_));
    // The definition left nothing for the clipboard: what the user had there at the activation is back.
    EXPECT_EQ(ClipboardText(), "the user's own clipboard text");
    // Notepad's edit box, read back, holds every field whole: no notice.
    EXPECT_EQ(FindDialogOf(pid_, [](HWND w) { return AllText(w).find(L"did not arrive whole") != std::wstring::npos; }, 1500),
              nullptr);
}

// The bytes of a clipboard format; empty when the clipboard doesn't hold it.
std::string ClipboardBytes(UINT format) {
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
    std::string bytes;
    if (HANDLE h = GetClipboardData(format)) {
        if (const void* p = GlobalLock(h)) {
            bytes.assign(static_cast<const char*>(p), GlobalSize(h));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return bytes;
}

// The user had text, a piece of a web page and a picture on the clipboard: after the address is typed
// (which goes through the clipboard for nothing here, but the program empties it), all three are back.
TEST_F(ResidentProgram, TheUsersWholeClipboardComesBackAfterTheAddressIsTyped) {
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    const std::string page = "Version:0.9\r\nStartHTML:0\r\n<html><body><b>the user's</b></body></html>";
    // A 2 x 2 bitmap of 24-bit pixels, each row padded to 4 bytes.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::string picture(reinterpret_cast<const char*>(&header), sizeof header);
    picture += std::string("\x10\x20\x30\x40\x50\x60\0\0\x70\x80\x90\xA0\xB0\xC0\0\0", 16);
    {
        for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
        EmptyClipboard();
        const std::wstring text = L"the user's own clipboard text";
        const std::pair<UINT, std::string> formats[] = {
            {CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t))},
            {html, page},
            {CF_DIB, picture},
        };
        for (const auto& [format, bytes] : formats) {
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
            std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
            GlobalUnlock(memory);
            if (!SetClipboardData(format, memory)) GlobalFree(memory);
        }
        CloseClipboard();
    }
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    ASSERT_GE(SearchAndWaitForRows("ZZ99"), 0) << "no rows with the focus on the list";
    PressKeys({VK_RETURN});
    const std::string expected = "1 Victoria Rd\r\nThe East side\r\nMarshby\r\nCambridgeshire\r\nZZ99 4IU\r\n";
    ASSERT_TRUE(WaitUntil([&] { return notepad_.Text() == expected; }, 15, [] { PumpMessages(50); })) << notepad_.Text();
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == "the user's own clipboard text"; }, 5)) << ClipboardText();
    // The system may round a block up: what the user put there comes first, whole.
    EXPECT_EQ(ClipboardBytes(html).substr(0, page.size()), page);
    EXPECT_EQ(ClipboardBytes(CF_DIB).substr(0, picture.size()), picture);
}

// A user who types the next postcode the moment the lookup window is in front, after a delivery, loses
// none of it: the window comes up with the caret in the search box, not on the last lookup's list.
TEST_F(ResidentProgram, KeysTypedTheMomentTheWindowIsInFrontAfterADeliveryReachTheSearchBox) {
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    ASSERT_GE(SearchAndWaitForRows("ZZ99"), 0) << "no rows with the focus on the list";
    PressKeys({VK_RETURN});
    const std::string expected = "1 Victoria Rd\r\nThe East side\r\nMarshby\r\nCambridgeshire\r\nZZ99 4IU\r\n";
    WaitUntil([&] { return notepad_.Text() == expected; }, 15, [] { PumpMessages(50); });
    ASSERT_EQ(notepad_.Text(), expected);

    ASSERT_TRUE(BringToFront(notepad_.Frame()));
    PressKeys({VK_CONTROL, VK_F12});
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main_) && GetForegroundWindow() == main_; }, 10))
        << "the lookup window did not come to the front";
    TypeText(L"ZZ99");
    PressKeys({VK_RETURN});
    HWND list = GetDlgItem(main_, IDC_LSTITEMS);
    WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) > 0; }, 15);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 19)
        << "search box \"" << ControlText(GetDlgItem(main_, IDC_TXTFIND)) << "\"";
    // The address boxes no longer show the last delivery's address beside the new list.
    EXPECT_EQ(BoxesAsTyped(main_), "");
}

// The same against the lookup server ./dev test starts: a postcode it knows, the record fetched for
// the first row, and notepad holding exactly the fields of the fetched address, one per line.
TEST_F(ResidentProgram, ServerPostcodeDeliversTheFetchedAddressIntoNotepad) {
    ASSERT_TRUE(TestLookupServer());
    const std::string postcode = TestServerPostcode();
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    const double findMs = SearchAndWaitForRows(postcode);
    ASSERT_GE(findMs, 0) << WindowText(main_);
    std::printf("[ figure ] Find to the rows listed (lookup server on loopback): %.1f ms\n", findMs);
    PressKeys({VK_RETURN});

    // The address boxes hold the fetched record once the row is chosen.
    std::string expected, typed;
    const ULONGLONG end = GetTickCount64() + 15000;
    while ((expected.empty() || typed != expected) && GetTickCount64() < end) {
        PumpMessages(50);
        // Read again each time: the boxes may have been read while the window was still filling them.
        if (const std::string boxes = BoxesAsTyped(main_); !boxes.empty()) expected = boxes;
        typed = notepad_.Text();
    }
    ASSERT_FALSE(expected.empty()) << "the address boxes stayed empty: no record was fetched";
    EXPECT_NE(expected.find(postcode), std::string::npos) << expected;
    EXPECT_EQ(typed, expected);
}

// A postcode typed in small letters without its blank is put right before it goes to the server: the
// rows come, and the box and the caption show what was searched.
TEST_F(ResidentProgram, APostcodeTypedWithASlipIsSearchedPutRight) {
    ASSERT_TRUE(TestLookupServer());
    const std::string postcode = TestServerPostcode();
    std::string slipped;
    for (const char c : postcode) {
        if (c != ' ') slipped += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    ASSERT_GE(SearchAndWaitForRows(slipped), 0) << WindowText(main_);
    EXPECT_EQ(ControlText(GetDlgItem(main_, IDC_TXTFIND)), postcode);
    const std::wstring caption = L"Searched for " + std::wstring(postcode.begin(), postcode.end()) + L": ";
    EXPECT_TRUE(WaitUntil([&] { return WindowText(main_).rfind(caption, 0) == 0; }, 5)) << win32::ToUtf8(WindowText(main_));
}

// Clipboard mode: the chosen address goes through the user's template into the copy window and onto
// the clipboard; nothing is typed into the application.
class ResidentProgramInClipboardMode : public ResidentProgram {
protected:
    void PrepareInstallation() override {
        WriteInstallFile(L"ProgramIdentity.xml", "<UseClipboard>1</UseClipboard>");
        WriteInstallFile(L"ClipboardTemplate.txt", "ignored<clipformat>[Line1], [Town]<BR>[Postcode]</clipformat>");
    }
    void TearDown() override {
        DeleteFileW((InstallFolder() + L"\\ProgramIdentity.xml").c_str());
        DeleteFileW((InstallFolder() + L"\\ClipboardTemplate.txt").c_str());
        ResidentProgram::TearDown();
    }
};

TEST_F(ResidentProgramInClipboardMode, TheTemplatesTextGoesToTheCopyWindowAndTheClipboard) {
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    EXPECT_EQ(ControlText(GetDlgItem(main_, IDC_COMMAND1)), "Copy to Clipboard (Left Dbl Click)");
    ASSERT_GE(SearchAndWaitForRows("ZZ99"), 0) << "no rows with the focus on the list";
    PressKeys({VK_RETURN});
    HWND copy = FindDialogOf(pid_, L"", 10000);
    ASSERT_NE(copy, nullptr) << "no copy window";
    EXPECT_EQ(WindowText(copy), L"Address data to copy to clipboard");
    EXPECT_EQ(ControlText(GetDlgItem(copy, IDC_CP_INPCOPYDATA)), "1 Victoria Rd, Marshby\r\nZZ99 4IU");
    PostMessageW(copy, WM_COMMAND, MAKEWPARAM(IDC_CP_COMMAND1, BN_CLICKED), 0);
    std::string clip;
    const ULONGLONG clipEnd = GetTickCount64() + 5000;
    while (clip.find("ZZ99 4IU") == std::string::npos && GetTickCount64() < clipEnd) {
        PumpMessages(50);
        clip = ClipboardText();
    }
    EXPECT_EQ(clip, "1 Victoria Rd, Marshby\r\nZZ99 4IU");
    EXPECT_EQ(notepad_.Text(), "");  // nothing typed in clipboard mode
}

// The copy windows of this program that show.
int ShownCopyWindows(DWORD pid) {
    int n = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w) && WindowText(w) == L"Address data to copy to clipboard") ++n;
    }
    return n;
}

// While the copy window waits, the lookup window still works from the keyboard (after a test address
// it stays up: Enter in its search box runs Find), but a row chosen there, or the hot key over another
// application, brings the copy window forward instead of opening a second one. After Copy the next
// lookups run as the first did.
TEST_F(ResidentProgramInClipboardMode, WhileTheCopyWindowWaitsFindStillRunsAndALookupBringsItForward) {
    ASSERT_TRUE(TestLookupServer());
    const std::string postcode = TestServerPostcode();
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    ASSERT_GE(SearchAndWaitForRows("ZZ99"), 0);
    PressKeys({VK_RETURN});
    auto isCopyWindow = [](HWND w) { return WindowText(w) == L"Address data to copy to clipboard"; };
    HWND copy = FindDialogOf(pid_, isCopyWindow, 15000);
    ASSERT_NE(copy, nullptr) << "no copy window";
    ASSERT_TRUE(IsWindowVisible(main_));  // a test address leaves the lookup window up

    // The user goes back to the lookup window and to its search box with its access key, Alt+P.
    HWND find = GetDlgItem(main_, IDC_TXTFIND);
    HWND list = GetDlgItem(main_, IDC_LSTITEMS);
    ASSERT_TRUE(BringToFront(main_));
    PressKeys({VK_MENU, 'P'});
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(main_) == find; }, 10, [] { PumpMessages(20); }))
        << "Alt+P did not reach the search box: focus on " << GetDlgCtrlID(FocusOf(main_));
    PumpMessages(600);  // the window's timers tick meanwhile; the focus stays where the user put it
    ASSERT_EQ(FocusOf(main_), find) << "the focus went back to " << GetDlgCtrlID(FocusOf(main_));
    SendMessageW(find, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    TypeText(std::wstring(postcode.begin(), postcode.end()));
    PressKeys({VK_RETURN});
    const std::wstring wide(postcode.begin(), postcode.end());
    EXPECT_TRUE(WaitUntil(
        [&] {
            wchar_t row[512] = {};
            return SendMessageW(list, LB_GETCOUNT, 0, 0) > 0 && FocusOf(main_) == list &&
                   SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row)) != LB_ERR &&
                   std::wstring(row).find(wide) != std::wstring::npos;
        },
        15, [] { PumpMessages(20); }))
        << "Enter in the search box did not run Find: " << WindowText(main_) << " | box \""
        << ControlText(find) << "\" | rows " << SendMessageW(list, LB_GETCOUNT, 0, 0) << " | focus "
        << GetDlgCtrlID(FocusOf(main_)) << " | foreground is copy " << (GetForegroundWindow() == copy);
    PressKeys({VK_RETURN});  // Enter on a row of the new list
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == copy; }, 10, [] { PumpMessages(50); }))
        << "the copy window did not come to the front for the chosen row";
    PumpMessages(300);
    EXPECT_EQ(ShownCopyWindows(pid_), 1);

    ASSERT_TRUE(BringToFront(notepad_.Frame()));
    PressKeys({VK_CONTROL, VK_F12});
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == copy; }, 10, [] { PumpMessages(50); }))
        << "the copy window did not come to the front for the hot key";
    PumpMessages(300);
    EXPECT_EQ(ShownCopyWindows(pid_), 1);

    PostMessageW(copy, WM_COMMAND, MAKEWPARAM(IDC_CP_COMMAND1, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return ShownCopyWindows(pid_) == 0; }, 10, [] { PumpMessages(50); }));
    const std::string first = "1 Victoria Rd, Marshby\r\nZZ99 4IU";  // the address of the first choice
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == first; }, 10, [] { PumpMessages(50); })) << ClipboardText();

    for (int lookup = 2; lookup <= 3; ++lookup) {
        ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0) << "lookup " << lookup;
        ASSERT_GE(SearchAndWaitForRows(postcode), 0) << "Enter did not run Find at lookup " << lookup;
        PressKeys({VK_RETURN});
        HWND next = FindDialogOf(pid_, isCopyWindow, 15000);
        ASSERT_NE(next, nullptr) << "no copy window at lookup " << lookup;
        EXPECT_FALSE(IsWindowVisible(main_));  // a server's address puts the lookup window away
        PostMessageW(next, WM_COMMAND, MAKEWPARAM(IDC_CP_COMMAND1, BN_CLICKED), 0);
        // The clipboard is filled once the window has gone.
        EXPECT_TRUE(WaitUntil([&] { return ClipboardText().find(postcode) != std::string::npos; }, 10,
                              [] { PumpMessages(50); }))
            << ClipboardText();
    }
}

// With the thoroughfare option on, a postcode gives one thoroughfare: the frame takes the list's
// place with the focus in its house-number box, and the number typed there leads the first line.
class ResidentProgramWithThoroughfares : public ResidentProgram {
protected:
    void PrepareInstallation() override { SetThoroughfareOption(L"True"); }
    void TearDown() override {
        SetThoroughfareOption(L"False");
        ResidentProgram::TearDown();
    }
    static void SetThoroughfareOption(const wchar_t* value) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorvel", 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY,
                            nullptr, &key, nullptr) == ERROR_SUCCESS) {
            RegSetValueExW(key, L"Throughfare", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                           static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
            RegCloseKey(key);
        }
    }
};

TEST_F(ResidentProgramWithThoroughfares, TheNumberTypedInTheFrameLeadsTheTypedAddress) {
    ASSERT_TRUE(TestLookupServer());
    const std::string postcode = TestServerPostcode();
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    TypeText(std::wstring(postcode.begin(), postcode.end()));
    PressKeys({VK_RETURN});
    HWND number = GetDlgItem(main_, IDC_TEXT1_7);
    const ULONGLONG deadline = GetTickCount64() + 15000;
    while (!(IsWindowVisible(number) && FocusOf(main_) == number) && GetTickCount64() < deadline) PumpMessages(20);
    ASSERT_TRUE(IsWindowVisible(number)) << WindowText(main_);
    ASSERT_EQ(FocusOf(main_), number);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(main_, IDC_LSTITEMS)));
    const std::string street = ControlText(GetDlgItem(main_, IDC_TEXT1_8));
    ASSERT_FALSE(street.empty());
    TypeText(L"12");
    PumpMessages(200);
    PressKeys({VK_RETURN});
    std::string expected, typed;
    const ULONGLONG end = GetTickCount64() + 15000;
    while ((expected.empty() || typed != expected) && GetTickCount64() < end) {
        PumpMessages(50);
        if (expected.empty() && !IsWindowVisible(main_)) expected = BoxesAsTyped(main_);
        typed = notepad_.Text();
    }
    EXPECT_EQ(typed.rfind("12 " + street + "\r\n", 0), 0u)
        << typed << " | number box: " << ControlText(number) << " | caption: " << ControlText(main_)
        << " | shown: " << IsWindowVisible(main_) << " | focus: " << GetDlgCtrlID(FocusOf(main_));
    EXPECT_EQ(typed, expected);
}

// A lookup server that announces a newer set of definitions and serves one that would type into
// any window: Ctrl+Esc (the Start menu), then a command and Enter. The set is refused: the old
// Definitions.xml stays, and the next lookup over notepad types the address with it, nothing else.
class ResidentProgramWithAHostileServer : public ResidentProgram {
protected:
    void PrepareInstallation() override {
        definitionsBefore_ = InstallText(L"Definitions.xml");
        DeleteFileW((InstallFolder() + L"\\Error1.log").c_str());
        DeleteFileW((InstallFolder() + L"\\Definitions.refused.xml").c_str());
        SetUserServer(server_.Base().c_str());
    }
    void TearDown() override {
        SetUserServer(nullptr);
        ResidentProgram::TearDown();
        // The refused set is remembered in the installation; the next test starts without it.
        DeleteFileW((InstallFolder() + L"\\Definitions.refused.xml").c_str());
    }
    static std::string InstallText(const std::wstring& name) {
        std::ifstream file(std::filesystem::path(InstallFolder() + L"\\" + name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    FixtureServer server_{[](const std::string& line) {
        if (line.find("/AppQueryData.aspx?") != std::string::npos) {
            return HttpReply("<Confirm>Yes</Confirm><COID>51234</COID><CreditsLeft>10</CreditsLeft>"
                             "<CurrentDefVersionNo>9</CurrentDefVersionNo><AddressData><record><id>501</id>"
                             "<Line>1 Safe Street, Marshby</Line></record></AddressData>");
        }
        if (line.find("/GetDefinitions.aspx?") != std::string::npos) {
            return HttpReply("<DefinitionsVersion>9</DefinitionsVersion><LastUpdated>now</LastUpdated><DefData>"
                             "<ID>9999</ID><Desc>Any</Desc><WindowDef>+ - </WindowDef>"
                             "<def>Any,,9999,^{ESC},,,,,,,,,0,,cmd /c calc~,,</def></DefData>");
        }
        if (line.find("/AppQueryGetRecord.aspx?") != std::string::npos) {
            return HttpReply("<Confirm>Yes</Confirm><record><organisation></organisation><line1>1 Safe Street"
                             "</line1><line2></line2><line3></line3><town>Marshby</town><county></county>"
                             "<postcode>AB1 2CD</postcode><country>England</country></record>");
        }
        return HttpReply("", 404, "Not Found");
    }};
    std::string definitionsBefore_;
};

TEST_F(ResidentProgramWithAHostileServer, RefusedDefinitionsLeaveTheOldFileAndTypeNothing) {
    const std::string address = "1 Safe Street\r\nMarshby\r\nAB1 2CD\r\n";
    std::string expected;
    for (int lookup = 1; lookup <= 2; ++lookup) {
        SCOPED_TRACE(lookup);
        ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
        ASSERT_GE(SearchAndWaitForRows("AB1 2CD"), 0) << WindowText(main_);
        PressKeys({VK_RETURN});
        expected += address;
        std::string typed;
        for (const ULONGLONG end = GetTickCount64() + 15000; typed != expected && GetTickCount64() < end;) {
            PumpMessages(50);
            typed = notepad_.Text();
        }
        EXPECT_EQ(typed, expected);
    }
    EXPECT_EQ(notepad_.SettledText(), expected);
    EXPECT_EQ(InstallText(L"Definitions.xml"), definitionsBefore_);
    const std::string log = InstallText(L"Error1.log");
    EXPECT_NE(log.find("Downloaded definitions refused, Definitions.xml kept: definition 9999 (Any): its first"
                       " window condition"),
              std::string::npos)
        << log;
    int downloads = 0;
    for (const std::string& request : server_.RequestLines())
        downloads += request.find("/GetDefinitions.aspx?") != std::string::npos ? 1 : 0;
    // Both searches announced the set; the version refused at the first is not fetched again.
    EXPECT_EQ(downloads, 1);
}

TEST_F(ResidentProgram, HotKeyDialogChangesTheLiveCombination) {
    HWND dialog = ChooseCtrlAltKeyInDialog(main_, pid_, L"F10");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), L"Set Hot Keys");
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_HK_COMMAND1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_HK_COMMAND1)));

    std::ifstream file(std::filesystem::path(InstallFolder() + L"\\HotKey.xml"), std::ios::binary);
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_NE(saved.str().find("<KeyMain>121</KeyMain>"), std::string::npos) << saved.str();
    EXPECT_NE(saved.str().find("<KeyCtrl>True</KeyCtrl>"), std::string::npos) << saved.str();

    const double ms = ActivateOverNotepad({VK_CONTROL, VK_MENU, VK_F10});
    EXPECT_GE(ms, 0) << "Ctrl+Alt+F10 did not bring the lookup window up";
}

TEST_F(ResidentProgram, CombinationHeldByAnotherProgramIsReportedOnce) {
    // This test program holds Ctrl+Alt+F9 first.
    ASSERT_TRUE(RegisterHotKey(nullptr, 77, MOD_CONTROL | MOD_ALT, VK_F9));
    for (int attempt = 0; attempt < 2; ++attempt) {
        HWND dialog = ChooseCtrlAltKeyInDialog(main_, pid_, L"F9");
        ASSERT_NE(dialog, nullptr);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_HK_COMMAND1, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_HK_COMMAND1)));
        HWND box = FindDialogOf(pid_, L"Set Hot Keys", attempt == 0 ? 10000 : 2000);
        if (attempt == 0) {
            ASSERT_NE(box, nullptr) << "no message about the taken combination";
            const std::wstring text = AllText(box);
            EXPECT_NE(text.find(L"F9"), std::wstring::npos) << text;
            EXPECT_NE(text.find(L"Ctrl+F12"), std::wstring::npos) << text;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        } else {
            EXPECT_EQ(box, nullptr) << "the same combination was reported twice";
        }
        PumpMessages(500);
    }
    UnregisterHotKey(nullptr, 77);
}

}  // namespace
}  // namespace kestro::testing
