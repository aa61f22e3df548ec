/*
 * Searches the files under a folder and the values under registry keys for secret strings,
 * recording each hit in a SecretScan and counting the files and values read. ScanFolder reads each
 * regular file whole; ScanRegistryKey opens a key and ScanOpenKey joins each value's name and
 * data, then recurses into each subkey that opens with the same view. Both hand the bytes to Look,
 * which matches each secret ignoring ASCII case, as narrow text and as UTF-16 little-endian,
 * except at the path the secret is allowed in.
 */
#include "secret_scan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/win32/wide.h"

namespace kestro::testing {

namespace {

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool Holds(const std::string& bytes, const std::string& pattern) {
    return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end(), SameLetter) != bytes.end();
}

// The secret as UTF-16 little-endian bytes (it is ASCII).
std::string Utf16(const std::string& text) {
    // Each byte is followed by a zero byte: "ab" becomes a, 0, b, 0.
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    // Whole paths compared ordinally, ignoring case; an empty allowedIn never matches, so such a
    // secret is searched everywhere.
    return !a.empty() && CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

void Look(const std::string& bytes, const std::wstring& where, const std::vector<Secret>& secrets, SecretScan& scan) {
    for (const Secret& secret : secrets) {
        if (SamePath(secret.allowedIn, where)) continue;
        if (Holds(bytes, secret.text) || Holds(bytes, Utf16(secret.text))) {
            // One finding per secret per place, however often it occurs there.
            scan.findings.push_back(win32::ToUtf8(where) + " holds " + secret.name);
        }
    }
}

void ScanOpenKey(HKEY key, const std::wstring& path, REGSAM view, const std::vector<Secret>& secrets,
                 SecretScan& scan) {
    DWORD maxName = 0, maxData = 0, maxSubkey = 0;
    // The longest value name, data and subkey name size the buffers once; a key that cannot be
    // queried is not scanned at all.
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &maxSubkey, nullptr, nullptr, &maxName, &maxData,
                         nullptr, nullptr) != ERROR_SUCCESS) {
        return;
    }
    // Two elements over the reported maxima leave room for a terminator.
    std::vector<wchar_t> name(maxName + 2);
    std::vector<BYTE> data(maxData + 2);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        // Enumeration ends at the first status other than success, the no-more-items status
        // included.
        const LONG status = RegEnumValueW(key, i, name.data(), &nameLength, nullptr, nullptr, data.data(), &dataSize);
        if (status != ERROR_SUCCESS) break;
        ++scan.values;
        // Name bytes in UTF-16 and the raw data joined by a newline, so a secret is found in
        // either.
        const std::string bytes = std::string(reinterpret_cast<const char*>(name.data()), nameLength * sizeof(wchar_t)) +
                                  '\n' + std::string(reinterpret_cast<const char*>(data.data()), dataSize);
        Look(bytes, path + L" value " + std::wstring(name.data(), nameLength), secrets, scan);
    }
    std::vector<wchar_t> subkey(maxSubkey + 2);
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(subkey.size());
        if (RegEnumKeyExW(key, i, subkey.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const std::wstring childName(subkey.data(), length);
        HKEY child = nullptr;
        // Subkeys open with the same view flag; one that cannot be opened is skipped.
        if (RegOpenKeyExW(key, childName.c_str(), 0, KEY_READ | view, &child) == ERROR_SUCCESS) {
            ScanOpenKey(child, path + L"\\" + childName, view, secrets, scan);
            RegCloseKey(child);
        }
    }
}

}  // namespace

void ScanFolder(const std::wstring& folder, const std::vector<Secret>& secrets, SecretScan& scan) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Folders that deny access are skipped; any other iteration error ends the walk without a
    // finding.
    fs::recursive_directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        // Only regular files are read.
        if (!it->is_regular_file(ignored)) continue;
        std::ifstream file(it->path(), std::ios::binary);
        if (!file) continue;
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++scan.files;
        Look(bytes, it->path().wstring(), secrets, scan);
    }
}

void ScanRegistryKey(HKEY root, const std::wstring& key, REGSAM view, const std::vector<Secret>& secrets,
                     SecretScan& scan) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return;
    // Only HKLM and HKCU are named in findings; any other root shows as a question mark.
    const std::wstring rootName = root == HKEY_LOCAL_MACHINE ? L"HKLM" : root == HKEY_CURRENT_USER ? L"HKCU" : L"?";
    const std::wstring viewName = view == KEY_WOW64_32KEY ? L" (32-bit view)" : view == KEY_WOW64_64KEY ? L" (64-bit view)" : L"";
    ScanOpenKey(opened, rootName + L"\\" + key + viewName, view, secrets, scan);
    RegCloseKey(opened);
}

}  // namespace kestro::testing
