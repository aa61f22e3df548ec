#pragma once
// The resident program for end-to-end tests: started from beside the tests with the installation
// ./dev test prepared, over Wine's notepad, and the helpers that look into its windows from outside.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program_runner.h"

namespace kestro::testing {

// The text of another process's control (GetWindowText reads only captions across processes).
std::string ControlText(HWND control);

// The address boxes as the Notepad definition types them: each field with a value, then Enter.
std::string BoxesAsTyped(HWND main);

// The first of the program's own dialog windows (message boxes and dialogs) that shows and is wanted,
// or the first other than the one named; null when none came within the time.
HWND FindDialogOf(DWORD pid, const std::function<bool(HWND)>& wanted, DWORD milliseconds);
HWND FindDialogOf(DWORD pid, const std::wstring& notCaption, DWORD milliseconds);

// The texts of a dialog's controls, a line each.
std::wstring AllText(HWND dialog);

// The street of a listed row without its house number, and its town: "1 Albert Gardens, Welford,
// AB1 1JL" gives "Albert Gardens" and "Welford"; both stay empty for a row of fewer parts.
void StreetAndTown(const std::wstring& row, std::wstring& street, std::wstring& town);

// Writes a file of that name into the program's folder.
void WriteInstallFile(const std::wstring& name, const std::string& text);
// The bytes of a file in the program's folder; empty when there is none.
std::string ReadInstallFile(const std::wstring& name);

// The user's own server setting (HKCU SOFTWARE\Quorvel), which goes before the installation's;
// removed with nullptr.
void SetUserServer(const char* base);

// The clipboard's text, and setting it.
std::string ClipboardText();

void SetClipboardText(const std::wstring& text);

class ResidentProgram : public ::testing::Test {
protected:
    // Files the installation holds for one test, written before the program starts.
    virtual void PrepareInstallation() {}

    void SetUp() override;
    // The program records its start at sign-in when it first becomes resident: the tests leave
    // none behind for the machine (or the prefix's next wineboot) to start.
    void TearDown() override {
        DeleteFileW((InstallFolder() + L"\\HotKey.xml").c_str());
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                           L"Kestro Postcode Lookup");
    }

    // Notepad to the front, the keys pressed, and the time until the lookup window shows with the
    // focus in its search box and its caption set (-1 when it did not within ten seconds).
    double ActivateOverNotepad(const std::vector<WORD>& keys);
    // The same over another application's frame (a window of the test itself, whose messages the
    // waits pump meanwhile).
    double ActivateOver(HWND frame, const std::vector<WORD>& keys);

    // Types the search into the lookup window and presses Enter; the milliseconds until the rows are
    // listed with the focus on the list (-1 when they were not within fifteen seconds).
    double SearchAndWaitForRows(const std::string& search);

    std::unique_ptr<RunningProgram> program_;
    DWORD pid_ = 0;
    HWND main_ = nullptr;
    Notepad notepad_;
};

}  // namespace kestro::testing
