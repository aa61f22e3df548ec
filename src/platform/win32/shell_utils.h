#pragma once
// Keys, pauses, starting programs and opening files for the user.
#include <windows.h>

#include <string>

namespace kestro {

// True while the key is held down (asynchronous key state).
bool IsKeyDown(int virtualKey);

// Sleeps seconds × 1000 milliseconds; fractions allowed.
void PauseSeconds(double seconds);

// Starts the program with the window style (SW_...) and waits, without limit, until its process
// ends. False when it could not be started; exitCode receives the process's exit code.
bool RunAndWait(const std::string& commandLine, int windowStyle, unsigned long* exitCode = nullptr);

// Opens a file the way the user would: in Notepad when useNotepad is set (only if the file exists),
// otherwise with the program the shell associates with it, the file's folder as working folder.
// When the shell can't open it, tells the user so, with a hint for ".LOG" files.
void OpenFileForUser(const std::string& programTitle, HWND ownerWindow, const std::string& path, bool useNotepad,
                     const std::string& parameters);

}  // namespace kestro
