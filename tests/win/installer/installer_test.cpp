// The installer, run silently under Wine in a prefix of its own (run.sh prepares it and names the
// installer in KESTRO_INSTALLER): installed for one user and for everyone, the program started from
// its installation and resident, then removed silently, which leaves nothing of ours in the file
// system or the registry (but the account, when asked to keep it). Installed for everyone, the
// program keeps what it writes in the user's own folder and reads nothing a user put in the program
// folder (Wine has no access rights, so every user may change that folder here).
#include <windows.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control_ids.h"
#include "fixtures/wait_until.h"
#include "kestro_version.h"
#include "platform/win32/wide.h"
#include "program_runner.h"

namespace kestro::testing {
namespace {

const wchar_t kFolderName[] = L"Kestro Postcode Lookup";
const wchar_t kQuorvel[] = L"SOFTWARE\\Quorvel";
const wchar_t kUninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KestroPostcodeLookup";
const wchar_t kSettings[] = L"Software\\VB and VBA Program Settings\\KestroLookup";
const wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunValue[] = L"Kestro Postcode Lookup";

struct Key {
    HKEY root;
    REGSAM view;  // KEY_WOW64_32KEY for the machine's values the program reads
    const wchar_t* path;
    const char* label;
};

const Key kUserQuorvel{HKEY_CURRENT_USER, 0, kQuorvel, "HKCU\\SOFTWARE\\Quorvel"};
const Key kMachineQuorvel{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, kQuorvel, "HKLM (32-bit view) SOFTWARE\\Quorvel"};
const Key kUserUninstall{HKEY_CURRENT_USER, 0, kUninstall, "HKCU uninstall entry"};
const Key kMachineUninstall{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, kUninstall, "HKLM uninstall entry"};
const Key kUserSettings{HKEY_CURRENT_USER, 0, kSettings, "HKCU program settings"};
const Key kUserRun{HKEY_CURRENT_USER, 0, kRun, "HKCU Run"};

std::optional<std::wstring> ReadString(const Key& key, const wchar_t* name) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(key.root, key.path, 0, KEY_READ | key.view, &k) != ERROR_SUCCESS) return std::nullopt;
    std::vector<wchar_t> buffer(2048);
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    DWORD type = 0;
    const LONG rc = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
    return std::wstring(buffer.data());
}

std::optional<DWORD> ReadNumber(const Key& key, const wchar_t* name) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(key.root, key.path, 0, KEY_READ | key.view, &k) != ERROR_SUCCESS) return std::nullopt;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG rc = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return value;
}

bool KeyExists(const Key& key) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(key.root, key.path, 0, KEY_READ | key.view, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

void WriteString(const Key& key, const wchar_t* name, const std::wstring& text) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(key.root, key.path, 0, nullptr, 0, KEY_WRITE | key.view, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

void DeleteKey(const Key& key) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(key.root, key.path, 0, KEY_ALL_ACCESS | key.view, &k) == ERROR_SUCCESS) {
        RegDeleteTreeW(k, nullptr);
        RegCloseKey(k);
    }
    RegDeleteKeyExW(key.root, key.path, key.view, 0);
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

void RemoveFolder(const std::wstring& folder) {
    if (!Exists(folder)) return;
    std::wstring from = folder;
    from.push_back(L'\0');  // the list of paths ends with an empty one
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

// Runs a command line and waits for it; its exit code, or -1 when it did not start or end in a minute.
long RunAndWait(const std::wstring& commandLine) {
    RunningProgram process(commandLine);
    if (!process.Started()) return -1;
    return process.WaitForExit(60000);
}

bool SameText(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// The two ways to install: where each puts the program and its registry values.
struct Mode {
    const char* name;
    const wchar_t* option;
    std::wstring folder;
    std::wstring startMenu;  // the folder of the start-menu entry
    Key quorvel;             // where PATH and InstVer go
    Key otherQuorvel;        // left alone
    Key uninstall;
};

Mode ForOneUser() {
    return {"for one user", L"/CURRENTUSER", KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\" + kFolderName,
            KnownFolder(FOLDERID_Programs), kUserQuorvel, kMachineQuorvel, kUserUninstall};
}

Mode ForEveryone() {
    return {"for everyone", L"/ALLUSERS", KnownFolder(FOLDERID_ProgramFiles) + L"\\" + kFolderName,
            KnownFolder(FOLDERID_CommonPrograms), kMachineQuorvel, kUserQuorvel, kMachineUninstall};
}

std::wstring ShortcutOf(const Mode& mode) { return mode.startMenu + L"\\Kestro Postcode Lookup.lnk"; }

// The user's own folder of an installation for everyone.
std::wstring UserDataFolder() { return KnownFolder(FOLDERID_LocalAppData) + L"\\" + kFolderName; }

void WriteFileText(const std::wstring& path, const std::string& text) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << win32::ToUtf8(path);
    DWORD written = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(f);
}

// What an installation of either kind, or the program run from it, leaves behind (but a kept
// account: `keptAccount` names the folder where License.xml alone may remain).
std::vector<std::string> LeftOvers(const std::wstring& keptAccount = L"") {
    std::vector<std::string> found;
    for (const Mode& mode : {ForOneUser(), ForEveryone()}) {
        if (Exists(mode.folder)) {
            const std::vector<std::wstring> entries = FolderEntries(mode.folder);
            const bool onlyAccount = entries.size() == 1 && SameText(entries[0], L"License.xml");
            if (!(SameText(mode.folder, keptAccount) && onlyAccount)) {
                for (const auto& name : entries) found.push_back(win32::ToUtf8(mode.folder + L"\\" + name));
                if (entries.empty()) found.push_back(win32::ToUtf8(mode.folder) + " (empty)");
            }
        }
        if (Exists(ShortcutOf(mode))) found.push_back(win32::ToUtf8(ShortcutOf(mode)));
    }
    for (const auto& name : FolderEntries(UserDataFolder())) {
        if (SameText(name, L"License.xml") && !keptAccount.empty()) continue;
        found.push_back(win32::ToUtf8(UserDataFolder() + L"\\" + name));
    }
    if (Exists(UserDataFolder()) && FolderEntries(UserDataFolder()).empty()) {
        found.push_back(win32::ToUtf8(UserDataFolder()) + " (empty)");
    }
    for (const Key& key : {kUserQuorvel, kMachineQuorvel, kUserUninstall, kMachineUninstall, kUserSettings}) {
        if (KeyExists(key)) found.push_back(key.label);
    }
    if (ReadString(kUserRun, kRunValue)) found.push_back("the Run value \"Kestro Postcode Lookup\"");
    return found;
}

void RemoveEverythingOfOurs() {
    for (const Mode& mode : {ForOneUser(), ForEveryone()}) {
        RemoveFolder(mode.folder);
        DeleteFileW(ShortcutOf(mode).c_str());
    }
    RemoveFolder(UserDataFolder());
    for (const Key& key : {kUserQuorvel, kMachineQuorvel, kUserUninstall, kMachineUninstall, kUserSettings}) {
        DeleteKey(key);
    }
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRun, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
        RegDeleteValueW(run, kRunValue);
        RegCloseKey(run);
    }
}

std::wstring InstallerPath() {
    wchar_t path[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"KESTRO_INSTALLER", path, MAX_PATH);
    return path;
}

class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(InstallerPath().empty()) << "KESTRO_INSTALLER names no installer";
        RemoveEverythingOfOurs();  // after an earlier run that failed half-way
        ASSERT_EQ(LeftOvers(), std::vector<std::string>{});
    }
    void TearDown() override {
        program_.reset();
        RemoveEverythingOfOurs();
    }

    void InstallStartAndRemove(const Mode& mode, bool keepAccount);
    // An account in License.xml of the folder, as the program's first start would make it (or an
    // administrator place it for everyone); its text.
    std::string WriteAccount(const std::wstring& folder);
    // The program started from the installation, until its start-up has made the command mail slot
    // (and so set its hot keys): false when it did not come that far.
    bool StartProgram(const std::wstring& folder);

    std::unique_ptr<RunningProgram> program_;
};

std::string Installer::WriteAccount(const std::wstring& folder) {
    const ToolRun scrambled = RunConsoleProgram(folder + L"\\kestro-tool.exe", L"scramble abc");
    EXPECT_EQ(scrambled.status, 0u) << scrambled.out;
    const std::string account = "<data>\r\n   <COID>51234</COID>\r\n   <CO_Password>" + scrambled.Text().substr(0, scrambled.Text().find('\n')) +
                                "</CO_Password>\r\n   <CO_COUNTRY>UK</CO_COUNTRY>\r\n   <CO_Domain_ID>1</CO_Domain_ID>\r\n</data>\r\n";
    WriteFileText(folder + L"\\License.xml", account);
    WriteString({HKEY_CURRENT_USER, 0, L"Software\\VB and VBA Program Settings\\KestroLookup\\Installed", ""}, L"Ver",
                win32::ToWide(KESTRO_VERSION_TEXT));
    return account;
}

bool Installer::StartProgram(const std::wstring& folder) {
    program_ = std::make_unique<RunningProgram>(QuotedArgument(folder + L"\\" KESTRO_PROGRAM_EXE) + L" NOSPLASH");
    if (!program_->Started()) return false;
    if (WaitForWindow(KESTRO_MAIN_WINDOW_CLASS, GetProcessId(program_->Process()), 20000) == nullptr) return false;
    const Key installed{HKEY_CURRENT_USER, 0, L"Software\\VB and VBA Program Settings\\KestroLookup\\Installed", ""};
    return WaitUntil([&] { return ReadString(installed, L"Mail").has_value(); }, 20.0, [] { Sleep(100); });
}

void Installer::InstallStartAndRemove(const Mode& mode, bool keepAccount) {
    SCOPED_TRACE(mode.name);
    ASSERT_EQ(RunAndWait(QuotedArgument(InstallerPath()) + L" /S " + mode.option), 0);

    // The files, the values the program reads at start-up, the start-menu entry.
    for (const wchar_t* file : {L"" KESTRO_PROGRAM_EXE, L"kestro-tool.exe", L"Manager.exe", L"Definitions.xml",
                                L"Docs\\README.md", L"Docs\\interface-definitions.md", L"Uninstall.exe"}) {
        EXPECT_TRUE(Exists(mode.folder + L"\\" + file)) << win32::ToUtf8(file);
    }
    EXPECT_TRUE(Exists(ShortcutOf(mode)));
    EXPECT_TRUE(SameText(ReadString(mode.quorvel, L"PATH").value_or(L""), mode.folder));
    EXPECT_EQ(ReadString(mode.quorvel, L"InstVer").value_or(L""), L"2");
    EXPECT_FALSE(KeyExists(mode.otherQuorvel));

    // The entry of Apps & features.
    const std::wstring uninstaller = L"\"" + mode.folder + L"\\Uninstall.exe\"";
    EXPECT_EQ(ReadString(mode.uninstall, L"DisplayName").value_or(L""), L"Kestro Postcode Lookup");
    EXPECT_EQ(ReadString(mode.uninstall, L"DisplayVersion").value_or(L""), win32::ToWide(KESTRO_VERSION_TEXT));
    EXPECT_EQ(ReadString(mode.uninstall, L"Publisher").value_or(L""), L"Kestro");
    const std::wstring uninstall = ReadString(mode.uninstall, L"UninstallString").value_or(L"");
    const std::wstring quiet = ReadString(mode.uninstall, L"QuietUninstallString").value_or(L"");
    EXPECT_TRUE(SameText(uninstall, uninstaller + L" " + mode.option)) << win32::ToUtf8(uninstall);
    EXPECT_TRUE(SameText(quiet, uninstaller + L" /S " + mode.option)) << win32::ToUtf8(quiet);
    // In KB: the program and the tools come to some megabytes.
    EXPECT_GT(ReadNumber(mode.uninstall, L"EstimatedSize").value_or(0), 1000u);

    // An account, as the program's first start would make it, and the program started from the
    // installation: it finds its folder and client files by the values above and stays resident.
    const std::string account = WriteAccount(mode.folder);
    const std::wstring license = mode.folder + L"\\License.xml";
    const std::wstring program = QuotedArgument(mode.folder + L"\\" KESTRO_PROGRAM_EXE) + L" NOSPLASH";
    program_ = std::make_unique<RunningProgram>(program);
    ASSERT_TRUE(program_->Started());
    ASSERT_NE(WaitForWindow(KESTRO_MAIN_WINDOW_CLASS, GetProcessId(program_->Process()), 20000), nullptr)
        << "the program is not resident";

    // Installed again over the running program, as an upgrade would be: the installer ends it to
    // replace its files, and the account stays.
    ASSERT_EQ(RunAndWait(QuotedArgument(InstallerPath()) + L" /S " + mode.option), 0);
    EXPECT_NE(program_->WaitForExit(15000), -1) << "the installer left the program running";
    EXPECT_TRUE(Exists(license));
    program_ = std::make_unique<RunningProgram>(program);
    ASSERT_TRUE(program_->Started());
    ASSERT_NE(WaitForWindow(KESTRO_MAIN_WINDOW_CLASS, GetProcessId(program_->Process()), 20000), nullptr)
        << "the program is not resident after the second installation";
    // Its start at logon, which the program sets.
    WriteString(kUserRun, kRunValue, QuotedArgument(mode.folder + L"\\" KESTRO_PROGRAM_EXE));

    // The silent removal Apps & features would run; the uninstaller ends the resident program. It
    // goes on in a copy of itself in the temporary folder once the one started has ended.
    ASSERT_EQ(RunAndWait(quiet + (keepAccount ? L" /KEEPACCOUNT" : L"")), 0);
    EXPECT_NE(program_->WaitForExit(15000), -1) << "the program still runs";
    const std::wstring kept = keepAccount ? mode.folder : L"";
    EXPECT_TRUE(WaitUntil([&] { return LeftOvers(kept).empty(); }, 30.0, [] { Sleep(100); }));
    EXPECT_EQ(LeftOvers(kept), std::vector<std::string>{});
    if (keepAccount) {  // kept as it was
        ASSERT_EQ(FolderEntries(mode.folder), std::vector<std::wstring>{L"License.xml"});
        HANDLE f = CreateFileW(license.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        std::string text(4096, '\0');
        DWORD read = 0;
        ReadFile(f, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
        CloseHandle(f);
        EXPECT_EQ(text.substr(0, read), account);
    }
}

TEST_F(Installer, ForOneUserSilentlyThenRemovesEverything) { InstallStartAndRemove(ForOneUser(), false); }

TEST_F(Installer, ForEveryoneSilentlyThenRemovesAllButTheKeptAccount) { InstallStartAndRemove(ForEveryone(), true); }

TEST_F(Installer, ForEveryoneTheProgramWritesInTheUsersFolderAndReadsNoUsersFilesFromTheProgramFolder) {
    const Mode mode = ForEveryone();
    ASSERT_EQ(RunAndWait(QuotedArgument(InstallerPath()) + L" /S " + mode.option), 0);
    // The administrator's account for everyone; a hot key and a definition some user put beside it.
    WriteAccount(mode.folder);
    WriteFileText(mode.folder + L"\\HotKey.xml",
                  "<data><KeyShift>True</KeyShift><KeyCtrl>True</KeyCtrl><KeyMain>81</KeyMain></data>");
    WriteFileText(mode.folder + L"\\UserDefinitions.xml",
                  "<ID>0</ID><Desc>Planted</Desc><WindowDef>A</WindowDef><def>^{ESC}cmd~</def>\r\n");
    const std::vector<std::wstring> installed = FolderEntries(mode.folder);

    ASSERT_TRUE(StartProgram(mode.folder)) << "the program did not come through its start-up";
    // Its own files (the logs, to begin with) in the user's folder, none in the program folder.
    EXPECT_EQ(FolderEntries(mode.folder), installed);
    const std::vector<std::wstring> own = FolderEntries(UserDataFolder());
    EXPECT_NE(std::find(own.begin(), own.end(), L"Activity1.log"), own.end());
    // The planted files are neither copied nor read: Ctrl+Shift+Q is not the program's hot key.
    EXPECT_EQ(std::find(own.begin(), own.end(), L"HotKey.xml"), own.end());
    EXPECT_EQ(std::find(own.begin(), own.end(), L"UserDefinitions.xml"), own.end());
    EXPECT_TRUE(RegisterHotKey(nullptr, 78, MOD_CONTROL | MOD_SHIFT, 'Q')) << "the planted hot key was read";
    UnregisterHotKey(nullptr, 78);

    // Removed, with the user's folder.
    program_.reset();
    ASSERT_EQ(RunAndWait(ReadString(mode.uninstall, L"QuietUninstallString").value_or(L"")), 0);
    EXPECT_TRUE(WaitUntil([&] { return LeftOvers().empty(); }, 30.0, [] { Sleep(100); }));
    EXPECT_EQ(LeftOvers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kestro::testing
