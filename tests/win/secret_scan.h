#pragma once
// Looks for secrets where a program may leave them at rest: every file under a folder and every
// value under a registry key. A secret counts as found in its UTF-8 (or ANSI) bytes and in UTF-16,
// in any case of its letters.
#include <windows.h>

#include <string>
#include <vector>

namespace kestro::testing {

struct Secret {
    std::string name;     // what the finding calls it: "the plain password"
    std::string text;     // ASCII
    std::wstring allowedIn;  // the one file that may hold it (full path, any case); empty: none
};

struct SecretScan {
    std::vector<std::string> findings;  // "C:\...\debugLog1.log holds the plain password"
    int files = 0;
    int values = 0;
};

// Every file under the folder, its subfolders too. A folder that does not exist adds nothing.
void ScanFolder(const std::wstring& folder, const std::vector<Secret>& secrets, SecretScan& scan);

// Every value of the key and its subkeys (names and data) in the view given (KEY_WOW64_32KEY,
// KEY_WOW64_64KEY or 0). A key that does not exist adds nothing.
void ScanRegistryKey(HKEY root, const std::wstring& key, REGSAM view, const std::vector<Secret>& secrets,
                     SecretScan& scan);

}  // namespace kestro::testing
