#pragma once
// Starting the program when the user signs in to Windows: a value of the user's own Run key
// (HKCU\Software\Microsoft\Windows\CurrentVersion\Run) whose command line is the quoted path of the
// executable followed by NOSPLASH. Windows runs what that key lists at each sign-in; the value's
// presence is the whole state, so a value removed by another tool reads as "off" here too.
// The user's choice is also kept as a per-user setting, so that a fresh installation (no choice yet)
// can be told from a user who turned it off: the first resident start records "on".
#include <string>

#include "platform/registry.h"

namespace kestro {

inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValueName = "Kestro Postcode Lookup";

// "\"C:\\Kestro\\KestroLookup30100.exe\" NOSPLASH".
std::string SignInCommandLine(const std::string& executablePath);

// Whether the Run value is present.
bool StartsAtSignIn(Registry& registry);

// Writes (on) or removes (off) the Run value and records the choice. True when the Run key now
// says what was asked.
bool SetStartAtSignIn(Registry& registry, bool on, const std::string& executablePath);

// At a resident start: without a recorded choice the program starts at sign-in from now on. With
// "on" recorded and the value present, the value is brought up to the executable running now (an
// upgrade renames the executable); a value the user removed elsewhere stays removed.
void ApplyStartAtSignInChoice(Registry& registry, const std::string& executablePath);

}  // namespace kestro
