// The account entries of the menus against the test lookup server: the e-mail address is changed
// from the menu and License.xml keeps the new one; the about box names the version and the account.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../app/change_address_dialog_ids.h"
#include "../../app/charging_option_dialog_ids.h"
#include "../../app/control_ids.h"
#include "fixtures/wait_until.h"
#include "prepared_installation.h"
#include "program_runner.h"
#include "resident_program.h"

namespace kestro::testing {
namespace {

// Reads License.xml from the install folder whole, in binary so the bytes come back unchanged for
// the restore.
std::string LicenseText() {
    std::ifstream file(std::filesystem::path(InstallFolder() + L"\\License.xml"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Saves License.xml before the program runs and writes it back afterwards, so the address the test
// changes does not reach later tests.
class ResidentProgramAccount : public ResidentProgram {
protected:
    void PrepareInstallation() override { license_ = LicenseText(); }
    void TearDown() override {
        // program_ is released before License.xml is written back, and the base TearDown runs only
        // after the restore.
        program_.reset();
        std::ofstream(std::filesystem::path(InstallFolder() + L"\\License.xml"), std::ios::binary) << license_;
        ResidentProgram::TearDown();
    }
    std::string license_;
};

TEST_F(ResidentProgramAccount, TheEmailAddressIsChangedFromTheMenu) {
    // The address change goes through the test lookup server, so the test stops when that server
    // is not there.
    ASSERT_TRUE(TestLookupServer());
    // A negative result means the lookup window did not come up.
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    // Posted rather than sent, so the call returns at once instead of waiting for the handler that
    // shows the dialog.
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDM_CHANGEADDRESS, 0), 0);
    // The dialog is found by its new-address box, waiting up to 10000.
    HWND dialog = FindDialogOf(pid_, [](HWND w) { return GetDlgItem(w, IDC_CA_NEW) != nullptr; }, 10000);
    ASSERT_NE(dialog, nullptr) << "no change-address dialog";
    SendDlgItemMessageW(dialog, IDC_CA_NEW, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"changed@example.co.uk"));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The confirmation, once the server has changed it.
    HWND done = FindDialogOf(
        pid_, [](HWND w) { return AllText(w).find(L"Your e-mail address is now changed@example.co.uk") != std::wstring::npos; },
        20000);
    ASSERT_NE(done, nullptr) << "no confirmation";
    PostMessageW(done, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The file may be written after the confirmation, so it is polled, and its current text is
    // printed on failure.
    EXPECT_TRUE(WaitUntil([] { return LicenseText().find("changed@example.co.uk") != std::string::npos; }, 10))
        << LicenseText();
}

TEST_F(ResidentProgram, TheAboutBoxShowsTheVersionAndTheAccount) {
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 0), 0);
    // The about box is found by its caption alone.
    HWND about = FindDialogOf(pid_, [](HWND w) { return WindowText(w) == L"About Kestro Postcode Lookup"; }, 10000);
    ASSERT_NE(about, nullptr) << "no about box";
    const std::wstring text = AllText(about);
    // The version is matched literally, so this string must follow the program's version.
    EXPECT_NE(text.find(L"Kestro Postcode Lookup, version 3.1.0"), std::wstring::npos) << win32::ToUtf8(text);
    EXPECT_NE(text.find(L"Account number: "), std::wstring::npos) << win32::ToUtf8(text);
    PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST_F(ResidentProgram, TheChargingOptionWindowSaysHowTheAccountPaysAndLeadsToTheAccountPage) {
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDM_CHARGING, 0), 0);
    // The window is found by its on-line button.
    HWND window = FindDialogOf(pid_, [](HWND w) { return GetDlgItem(w, IDC_CH_ONLINE) != nullptr; }, 10000);
    ASSERT_NE(window, nullptr) << "no charging-option window";
    const std::wstring text = AllText(window);
    EXPECT_NE(text.find(L"You buy lookup credits on-line by card"), std::wstring::npos) << win32::ToUtf8(text);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_CH_ONLINE, BN_CLICKED), 0);
    // The account's page, after the usual question before the browser opens; No leaves it there.
    HWND question = FindDialogOf(
        pid_, [](HWND w) { return AllText(w).find(L"'Manage my account on-line'") != std::wstring::npos; }, 10000);
    ASSERT_NE(question, nullptr) << "no question before the account page";
    // Answering No leaves the program at the question's end, so no browser opens.
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
}

}  // namespace
}  // namespace kestro::testing
