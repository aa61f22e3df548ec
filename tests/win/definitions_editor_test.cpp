// The definitions editor end to end: over notepad the user opens Settings > Application definitions,
// passes the access prompt, makes a definition of their own for notepad that types the postcode first,
// saves it, and the next lookup over notepad chooses it and types in its order.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../app/control_ids.h"
#include "../../app/definitions_editor_ids.h"
#include "../../app/editor_access_dialog_ids.h"
#include "fixtures/wait_until.h"
#include "prepared_installation.h"
#include "program_runner.h"
#include "resident_program.h"

namespace kestro::testing {
namespace {

const wchar_t kEditorPassword[] = L"Editor-Pass-1";

void DeleteEditorPassword() {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, L"SOFTWARE\\Quorvel", 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, L"EditorPassword");
            RegCloseKey(key);
        }
    }
}

std::string InstallText(const std::wstring& name) {
    std::ifstream file(std::filesystem::path(InstallFolder() + L"\\" + name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void SetText(HWND dialog, int id, const std::wstring& text) {
    SendDlgItemMessageW(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class ResidentProgramWithTheEditor : public ResidentProgram {
protected:
    void PrepareInstallation() override {
        DeleteFileW((InstallFolder() + L"\\UserDefinitions.xml").c_str());
        // An administrator's password for the editor, as an installer sets it.
        const ToolRun set = RunKestroTool(L"set-editor-password " + QuotedArgument(kEditorPassword));
        ASSERT_EQ(set.status, 0u) << set.Text();
    }
    void TearDown() override {
        program_.reset();
        for (const wchar_t* name : {L"UserDefinitions.xml", L"SendFlg00.log"}) {
            DeleteFileW((InstallFolder() + L"\\" + name).c_str());
        }
        DeleteEditorPassword();
        ResidentProgram::TearDown();
    }
};

TEST_F(ResidentProgramWithTheEditor, AUserDefinitionForNotepadTypesThePostcodeFirst) {
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    // Settings > Application definitions... (the menu's command, as a click on it sends it).
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDM_DEFINITIONS, 0), 0);
    HWND prompt = FindDialogOf(pid_, [](HWND w) { return GetDlgItem(w, IDC_EDP_PASSWORD) != nullptr; }, 10000);
    ASSERT_NE(prompt, nullptr) << "no access prompt";
    SetText(prompt, IDC_EDP_PASSWORD, kEditorPassword);
    Click(prompt, IDOK);

    HWND editor = FindDialogOf(pid_, [](HWND w) { return GetDlgItem(w, IDC_DE_SLOTS) != nullptr; }, 10000);
    ASSERT_NE(editor, nullptr) << "no definitions editor";
    // The window information is notepad's: its title is the first line offered for copying.
    ASSERT_GT(SendDlgItemMessageW(editor, IDC_DE_INFO, LB_GETCOUNT, 0, 0), 0);
    EXPECT_NE(ListRow(GetDlgItem(editor, IDC_DE_INFO), 0).find(L"NOTEPAD"), std::wstring::npos)
        << win32::ToUtf8(ListRow(GetDlgItem(editor, IDC_DE_INFO), 0));

    SetText(editor, IDC_DE_DESC, L"Notepad, postcode first");
    SendDlgItemMessageW(editor, IDC_DE_COND1_LABEL, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(L"A:Application title contains"));
    SetText(editor, IDC_DE_COND1_TEXT, L"notepad");  // stored in upper case, the only case that matches
    SetText(editor, IDC_DE_BUTTON1, L"Postcode first");
    SetText(editor, IDC_DE_SPEED, L"Each Key");
    SetText(editor, IDC_DE_FIELDS, L"POSTCODE | {enter}\r\nLINE1 | {enter}\r\nTOWN | {enter}\r\n");
    Click(editor, IDC_DE_SAVE);
    EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_DE_MESSAGE)), L"Saved.");
    EXPECT_EQ(ListRow(GetDlgItem(editor, IDC_DE_SLOTS), 0), L"1: Notepad, postcode first");
    Click(editor, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(editor); }, 10));

    // The user slot comes before the downloaded Notepad definition.
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    HWND paste = GetDlgItem(main_, IDC_COMMAND1);
    WaitUntil([&] { return WindowText(paste).find(L"Postcode first") != std::wstring::npos; }, 5, [] { PumpMessages(20); });
    EXPECT_NE(WindowText(GetDlgItem(main_, IDC_COMMAND1)).find(L"Postcode first"), std::wstring::npos)
        << win32::ToUtf8(WindowText(GetDlgItem(main_, IDC_COMMAND1))) << "\n" << InstallText(L"UserDefinitions.xml").substr(0, 400);
    ASSERT_GE(SearchAndWaitForRows("ZZ99"), 0);
    PressKeys({VK_RETURN});
    const std::string expected = "ZZ99 4IU\r\n1 Victoria Rd\r\nMarshby\r\n";
    WaitUntil([&] { return notepad_.Text() == expected; }, 15, [] { PumpMessages(50); });
    EXPECT_EQ(notepad_.Text(), expected);
}

}  // namespace
}  // namespace kestro::testing
