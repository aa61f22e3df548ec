// The account requests against the test lookup server's https:// address: with the test authority
// trusted in the prefix (./dev test does that) the e-mail change goes through; without it the
// certificate is refused, the user is told once and the error log holds the reason.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../app/change_address_dialog_ids.h"
#include "../../app/control_ids.h"
#include "fixtures/wait_until.h"
#include "platform/win32/wide.h"
#include "prepared_installation.h"
#include "program_runner.h"
#include "resident_program.h"

namespace kestro::testing {
namespace {

std::string InstallFileText(const wchar_t* name) {
    std::ifstream file(std::filesystem::path(InstallFolder() + L"\\" + name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The test authority's certificate as a Windows path (./dev names it by its Unix path, which Wine
// shows under drive Z:).
std::wstring TestAuthorityFile() {
    std::string path = Environment("KESTRO_TEST_CA");
    if (!path.empty() && path[0] == '/') {
        std::replace(path.begin(), path.end(), '/', '\\');
        path = "Z:" + path;
    }
    return win32::ToWide(path);
}

// trust_root.exe from beside the tests: adds the authority to the prefix's Root store or removes it.
ToolRun TrustTestAuthority(bool trusted) {
    return RunConsoleProgram(TestBinFolder() + L"trust_root.exe",
                             std::wstring(trusted ? L"" : L"--remove ") + QuotedArgument(TestAuthorityFile()));
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

constexpr const char* kUntrusted = "Secure connection refused: the server's certificate is not trusted";

// The installation's account and error log come back as they were; the authority is trusted again.
class ResidentProgramSecure : public ResidentProgram {
protected:
    void PrepareInstallation() override {
        license_ = InstallFileText(L"License.xml");
        errorLog_ = InstallFileText(L"Error1.log");
    }
    void TearDown() override {
        program_.reset();
        std::ofstream(std::filesystem::path(InstallFolder() + L"\\License.xml"), std::ios::binary) << license_;
        std::ofstream(std::filesystem::path(InstallFolder() + L"\\Error1.log"), std::ios::binary) << errorLog_;
        if (!TestAuthorityFile().empty()) {
            EXPECT_EQ(TrustTestAuthority(true).status, 0u);
        }
        ResidentProgram::TearDown();
    }

    // The change-e-mail dialog from the menu, with the new address typed in.
    HWND OpenChangeAddress(const wchar_t* address) {
        PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDM_CHANGEADDRESS, 0), 0);
        HWND dialog = FindDialogOf(pid_, [](HWND w) { return GetDlgItem(w, IDC_CA_NEW) != nullptr; }, 10000);
        if (dialog) SendDlgItemMessageW(dialog, IDC_CA_NEW, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(address));
        return dialog;
    }

    // The first box of the program's other than the change-e-mail dialog, within the time.
    HWND OtherBox(HWND dialog, DWORD milliseconds) {
        return FindDialogOf(pid_, [dialog](HWND w) { return w != dialog; }, milliseconds);
    }

    std::string license_;
    std::string errorLog_;
};

// The installation's secure address (SecureLiveServer in the 32-bit view of SOFTWARE\Quorvel).
std::string InstalledSecureServer() {
    HKEY key = nullptr;
    wchar_t value[1024] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorvel", 0, KEY_READ | KEY_WOW64_32KEY, &key) ==
        ERROR_SUCCESS) {
        RegQueryValueExW(key, L"SecureLiveServer", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(key);
    }
    return win32::ToUtf8(value);
}

// The test server's https:// address is the installation's secure address, and the authority is named.
::testing::AssertionResult SecureTestServer() {
    const std::string secure = Environment("KESTRO_TEST_SECURE_SERVER");
    if (secure.rfind("https://", 0) != 0 || TestAuthorityFile().empty()) {
        return ::testing::AssertionFailure() << "no https:// test server and authority: " << kRunThroughDev;
    }
    if (InstalledSecureServer() != secure) {
        return ::testing::AssertionFailure() << "the installation's secure address is \"" << InstalledSecureServer()
                                             << "\", not the test server's " << secure;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ResidentProgramSecure, TheEmailAddressIsChangedOverHttps) {
    ASSERT_TRUE(SecureTestServer());
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    HWND dialog = OpenChangeAddress(L"secure@example.co.uk");
    ASSERT_NE(dialog, nullptr) << "no change-address dialog";
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    HWND done = OtherBox(dialog, 20000);
    ASSERT_NE(done, nullptr) << "no answer to the change";
    const std::wstring said = AllText(done);
    PostMessageW(done, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_NE(said.find(L"Your e-mail address is now secure@example.co.uk"), std::wstring::npos)
        << win32::ToUtf8(said) << "\nerror log:\n" << InstallFileText(L"Error1.log");
    EXPECT_TRUE(WaitUntil(
        [] { return InstallFileText(L"License.xml").find("secure@example.co.uk") != std::string::npos; }, 10));
    EXPECT_EQ(InstallFileText(L"Error1.log").find("Secure connection refused"), std::string::npos);
}

class ResidentProgramUntrusted : public ResidentProgramSecure {
protected:
    // The program's certificate checks see the Root store as it is when it starts.
    void PrepareInstallation() override {
        ResidentProgramSecure::PrepareInstallation();
        if (!TestAuthorityFile().empty()) removed_ = TrustTestAuthority(false);
    }
    ToolRun removed_;
};

TEST_F(ResidentProgramUntrusted, TheUserIsToldOnceAndTheLogSaysWhy) {
    ASSERT_TRUE(SecureTestServer());
    ASSERT_EQ(removed_.status, 0u) << removed_.Text();
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    HWND dialog = OpenChangeAddress(L"refused@example.co.uk");
    ASSERT_NE(dialog, nullptr) << "no change-address dialog";

    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    HWND notice = OtherBox(dialog, 20000);
    ASSERT_NE(notice, nullptr) << "no notice";
    const std::wstring told = AllText(notice);
    PostMessageW(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_NE(told.find(L"The lookup server's certificate is not trusted by this computer"), std::wstring::npos)
        << win32::ToUtf8(told);
    EXPECT_NE(told.find(L"will not send your account details to it"), std::wstring::npos) << win32::ToUtf8(told);
    EXPECT_TRUE(WaitUntil([] { return Count(InstallFileText(L"Error1.log"), kUntrusted) == 1; }, 10))
        << InstallFileText(L"Error1.log");
    // Neither the firewall question nor anything else follows.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }, 10));
    EXPECT_EQ(OtherBox(dialog, 1500), nullptr);

    // The second try in the same run reaches the log only.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([] { return Count(InstallFileText(L"Error1.log"), kUntrusted) == 2; }, 20))
        << InstallFileText(L"Error1.log");
    EXPECT_EQ(OtherBox(dialog, 1500), nullptr);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(InstallFileText(L"License.xml").find("refused@example.co.uk"), std::string::npos);
    // The log names the server ("https://host:port"), not the request.
    const std::string secure = Environment("KESTRO_TEST_SECURE_SERVER");
    EXPECT_NE(InstallFileText(L"Error1.log").find(secure.substr(0, secure.find('/', 8))), std::string::npos)
        << InstallFileText(L"Error1.log");
}

}  // namespace
}  // namespace kestro::testing
