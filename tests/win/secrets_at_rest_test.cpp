// No secret at rest or in a log: with the debug log and the stop-watch log on, the program runs every
// flow that sends the account's password (a search, a record fetch, the definitions download, the
// advanced search, an e-mail change, a definition sent from the editor behind its password prompt)
// and is closed; then no file of its folder or of the temporary folders, and no value of its
// registry keys, holds the password, its scrambled form (License.xml alone may) or the editor's.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../app/advanced_panel_ids.h"
#include "../../app/change_address_dialog_ids.h"
#include "../../app/control_ids.h"
#include "../../app/definitions_editor_ids.h"
#include "../../app/editor_access_dialog_ids.h"
#include "fixtures/wait_until.h"
#include "prepared_installation.h"
#include "program_runner.h"
#include "resident_program.h"
#include "secret_scan.h"
#include "server/scramble.h"

namespace kestro::testing {
namespace {

const wchar_t kEditorPassword[] = L"Editor-Secret-4Kq";

// The places a secret must not be left in: the program's folder, the temporary folders (the user's
// and Windows'), and the registry keys the program writes (the machine's in both views).
SecretScan ScanEverywhere(const std::vector<Secret>& secrets) {
    SecretScan scan;
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    std::vector<std::wstring> folders = {InstallFolder(), path};
    GetWindowsDirectoryW(path, MAX_PATH);
    folders.push_back(std::wstring(path) + L"\\Temp");
    for (const std::wstring& folder : folders) ScanFolder(folder, secrets, scan);
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        ScanRegistryKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorvel", view, secrets, scan);
    }
    ScanRegistryKey(HKEY_CURRENT_USER, L"SOFTWARE\\Quorvel", 0, secrets, scan);
    ScanRegistryKey(HKEY_CURRENT_USER, L"Software\\VB and VBA Program Settings\\KestroLookup", 0, secrets, scan);
    return scan;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The scan sees a secret wherever it is planted: in a file's bytes (in a subfolder, in UTF-16, in
// other letter case) and in a registry value under a subkey; and not in the one file allowed it.
TEST(SecretScan, FindsAPlantedSecret) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / L"kestro-secret-scan";
    std::filesystem::create_directories(folder / L"inner");
    std::ofstream(folder / L"inner" / L"plain.log", std::ios::binary) << "line\r\nps=PLANTED-secret-7q&x=1\r\n";
    const std::wstring wide = L"planted-Secret-7q";
    std::ofstream(folder / L"wide.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(wide.data()), static_cast<std::streamsize>(wide.size() * sizeof(wchar_t)));
    std::ofstream(folder / L"allowed.xml", std::ios::binary) << "<x>Planted-Secret-7Q</x>";
    std::ofstream(folder / L"clean.txt", std::ios::binary) << "Planted-Secret-7 q";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Quorvel\\SecretScanProbe\\Inner", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t value[] = L"Planted-Secret-7Q";
    RegSetValueExW(key, L"Probe", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);

    const std::vector<Secret> secrets = {{"the planted secret", "Planted-Secret-7Q", (folder / L"allowed.xml").wstring()}};
    SecretScan scan;
    ScanFolder(folder.wstring(), secrets, scan);
    ScanRegistryKey(HKEY_CURRENT_USER, L"SOFTWARE\\Quorvel", 0, secrets, scan);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Quorvel\\SecretScanProbe");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    EXPECT_EQ(scan.files, 4);
    ASSERT_EQ(scan.findings.size(), 3u) << Joined(scan.findings);
    const std::string found = Joined(scan.findings);
    for (const char* where : {"plain.log holds the planted secret", "wide.txt holds the planted secret",
                              "SecretScanProbe\\Inner value Probe holds the planted secret"}) {
        EXPECT_NE(found.find(where), std::string::npos) << where << "\n" << found;
    }
}

void RemoveEditorPassword() {
    for (auto [root, view] : {std::pair<HKEY, REGSAM>{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}, {HKEY_CURRENT_USER, 0}}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, L"SOFTWARE\\Quorvel", 0, KEY_SET_VALUE | view, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, L"EditorPassword");
            RegCloseKey(key);
        }
    }
}

void DeleteInstallFile(const wchar_t* name) { DeleteFileW((InstallFolder() + L"\\" + name).c_str()); }

// Messages to the program's windows wait for it to handle them, but never for ever.
void Send(HWND window, UINT message, WPARAM w, LPARAM l) {
    SendMessageTimeoutW(window, message, w, l, SMTO_NORMAL, 60000, nullptr);
}

// A count a control of the program answers with; 0 when it does not answer within a second.
LRESULT Count(HWND control, UINT message) {
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(control, message, 0, 0, SMTO_NORMAL, 1000, &count)) return 0;
    return static_cast<LRESULT>(count);
}

void SetText(HWND dialog, int id, const std::wstring& text) {
    Send(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(HWND dialog, int id) {
    Send(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

const auto kPump = [] { PumpMessages(20); };

// The program with both logs on, the definitions to be downloaded at start-up and the lookup lists
// on first use, and an editor password set; the installation as it was afterwards.
class ResidentProgramLogging : public ResidentProgram {
protected:
    void PrepareInstallation() override {
        license_ = ReadInstallFile(L"License.xml");
        definitions_ = ReadInstallFile(L"Definitions.xml");
        for (const wchar_t* name : {L"Definitions.xml", L"lookup.xml", L"debugLog1.log", L"StopWatch1.log"}) {
            DeleteInstallFile(name);
        }
        WriteInstallFile(L"debugLog.flg", "on");
        WriteInstallFile(L"StopwatchON.flg", "on");
        const ToolRun set = RunKestroTool(L"set-editor-password " + QuotedArgument(kEditorPassword));
        ASSERT_EQ(set.status, 0u) << set.Text();
    }
    void TearDown() override {
        program_.reset();
        WriteInstallFile(L"License.xml", license_);
        if (!definitions_.empty()) WriteInstallFile(L"Definitions.xml", definitions_);
        for (const wchar_t* name : {L"debugLog.flg", L"StopwatchON.flg", L"UserDefinitions.xml", L"SendFlg00.log"}) {
            DeleteInstallFile(name);
        }
        RemoveEditorPassword();
        ResidentProgram::TearDown();
    }

    // Closed from its menu, as the user closes it, so that whatever it writes on the way out is written.
    void CloseProgram() {
        PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDM_CLOSE, 0), 0);
        HWND question = FindDialogOf(
            pid_, [](HWND w) { return AllText(w).find(L"Are you sure you want to close?") != std::wstring::npos; }, 10000);
        ASSERT_NE(question, nullptr) << "no question before closing";
        PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        // Its last word, "Close", before it ends.
        HWND last = FindDialogOf(
            pid_, [&](HWND w) { return w != question && AllText(w).find(L"Close\n") != std::wstring::npos; }, 10000);
        ASSERT_NE(last, nullptr) << "no last message";
        PostMessageW(last, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ASSERT_NE(program_->WaitForExit(15000), -1) << "the program did not end";
    }

    std::string license_;
    std::string definitions_;
};

TEST_F(ResidentProgramLogging, NoFlowLeavesAPasswordAtRestOrInALog) {
    ASSERT_TRUE(TestLookupServer());
    const std::string postcode = TestServerPostcode();
    const auto from = license_.find("<CO_Password>");
    const auto to = license_.find("</CO_Password>");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << license_;
    const std::string scrambled = license_.substr(from + 13, to - from - 13);
    const ScrambleResult plain = DecodeString(scrambled);
    ASSERT_TRUE(plain.ok) << scrambled;
    ASSERT_GE(plain.text.size(), 6u) << "a password this short could turn up anywhere by chance";
    const auto started = std::chrono::steady_clock::now();

    // Start-up has downloaded the definitions: the file is back.
    EXPECT_TRUE(WaitUntil([] { return !ReadInstallFile(L"Definitions.xml").empty(); }, 10, kPump));

    // A search, and the record of its first row fetched and typed into notepad.
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    ASSERT_GE(SearchAndWaitForRows(postcode), 0);
    std::wstring street, town;
    StreetAndTown(ListRow(GetDlgItem(main_, IDC_LSTITEMS), 0), street, town);
    ASSERT_FALSE(street.empty() || town.empty()) << ControlText(GetDlgItem(main_, IDC_LSTITEMS));
    PressKeys({VK_RETURN});
    // What was typed, once it has all arrived (a key lost on a busy machine is no concern here).
    ASSERT_TRUE(WaitUntil([&] { return !notepad_.Text().empty(); }, 15, kPump)) << "no record typed";
    notepad_.SettledText();

    // The advanced search: the lookup lists come down as it opens, then a street in a town is searched.
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    PressKeys({VK_MENU, 'V'});
    HWND panel = GetDlgItem(main_, IDD_ADVANCED);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&] { return IsWindowVisible(panel) && Count(GetDlgItem(panel, IDC_ADV_POSTCODEAREA), CB_GETCOUNT) > 0; },
        15, kPump))
        << "the panel did not open with its lists";
    SetText(panel, IDC_ADV_STREET, street);
    SetText(panel, IDC_ADV_TOWN, town);
    PostMessageW(panel, WM_COMMAND, MAKEWPARAM(IDC_ADV_FIND, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_ADV_FIND)));
    HWND tree = GetDlgItem(panel, IDC_ADV_TREE);
    ASSERT_TRUE(WaitUntil([&] { return Count(tree, TVM_GETCOUNT) > 1; }, 15, kPump))
        << "no results: " << ControlText(GetDlgItem(panel, IDC_ADV_TOPWARNING)) << " | "
        << ControlText(GetDlgItem(panel, IDC_ADV_BOTTOMWARNING));

    // An account change: the e-mail address.
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDM_CHANGEADDRESS, 0), 0);
    HWND change = FindDialogOf(pid_, [](HWND w) { return GetDlgItem(w, IDC_CA_NEW) != nullptr; }, 10000);
    ASSERT_NE(change, nullptr) << "no change-address dialog";
    SetText(change, IDC_CA_NEW, L"secrets@example.co.uk");
    PostMessageW(change, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    HWND done = FindDialogOf(
        pid_, [](HWND w) { return AllText(w).find(L"Your e-mail address is now secrets@example.co.uk") != std::wstring::npos; },
        20000);
    ASSERT_NE(done, nullptr) << "no confirmation of the change";
    PostMessageW(done, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

    // The definitions editor behind its password prompt: a definition saved and sent to the server.
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDM_DEFINITIONS, 0), 0);
    HWND prompt = FindDialogOf(pid_, [](HWND w) { return GetDlgItem(w, IDC_EDP_PASSWORD) != nullptr; }, 10000);
    ASSERT_NE(prompt, nullptr) << "no access prompt";
    SetText(prompt, IDC_EDP_PASSWORD, kEditorPassword);
    Click(prompt, IDOK);
    HWND editor = FindDialogOf(pid_, [](HWND w) { return GetDlgItem(w, IDC_DE_SLOTS) != nullptr; }, 10000);
    ASSERT_NE(editor, nullptr) << "no definitions editor";
    SetText(editor, IDC_DE_DESC, L"Notepad, secrets");
    Send(GetDlgItem(editor, IDC_DE_COND1_LABEL), CB_SELECTSTRING, static_cast<WPARAM>(-1),
         reinterpret_cast<LPARAM>(L"A:Application title contains"));
    SetText(editor, IDC_DE_COND1_TEXT, L"NOTEPAD");
    SetText(editor, IDC_DE_BUTTON1, L"Secrets");
    SetText(editor, IDC_DE_FIELDS, L"POSTCODE | {enter}\r\n");
    Click(editor, IDC_DE_SAVE);
    EXPECT_EQ(ControlText(GetDlgItem(editor, IDC_DE_MESSAGE)), "Saved.");
    Click(editor, IDC_DE_SEND);
    EXPECT_EQ(ControlText(GetDlgItem(editor, IDC_DE_MESSAGE)), "Sent to the server.");
    Click(editor, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(editor); }, 10, kPump));

    CloseProgram();
    if (HasFatalFailure()) return;
    std::printf("[ figure ] flows that send the password, start-up to close: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    std::fflush(stdout);

    // The logs were on and took the requests, with the password masked.
    EXPECT_NE(ReadInstallFile(L"debugLog1.log").find("ps=***"), std::string::npos) << ReadInstallFile(L"debugLog1.log");
    EXPECT_NE(ReadInstallFile(L"StopWatch1.log").find("RequestInformationFromServer"), std::string::npos);

    const auto scanStart = std::chrono::steady_clock::now();
    const SecretScan scan = ScanEverywhere({
        {"the account's password", plain.text, L""},
        {"the account's scrambled password", scrambled, InstallFolder() + L"\\License.xml"},
        {"the editor's password", win32::ToUtf8(kEditorPassword), L""},
    });
    std::printf("[ figure ] secret scan: %d files, %d registry values, %.0f ms\n", scan.files, scan.values,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - scanStart).count());
    std::fflush(stdout);
    EXPECT_GT(scan.files, 0);
    EXPECT_GT(scan.values, 0);
    EXPECT_TRUE(scan.findings.empty()) << Joined(scan.findings);
}

}  // namespace
}  // namespace kestro::testing
