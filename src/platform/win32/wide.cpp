/*
 * Converts text between UTF-8 and UTF-16 with the Win32 code-page functions. Each conversion runs
 * in two passes: the first call, given no buffer, returns the length, and the second fills a
 * string of exactly that size.
 */
#include "platform/win32/wide.h"

#include <windows.h>

namespace kestro::win32 {

std::wstring ToWide(const std::string& utf8) {
    // An empty input returns an empty string without calling the API.
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string ToUtf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A null pointer gives an empty string.
std::string ToUtf8(const wchar_t* wide) { return wide ? ToUtf8(std::wstring(wide)) : std::string(); }

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    // Keeps argv order, so the program's name stays first.
    for (int i = 0; i < argc; ++i) args.push_back(ToUtf8(argv[i]));
    return args;
}

}  // namespace kestro::win32
