#pragma once
// UTF-8 <-> UTF-16 at the edge of the W functions of the Win32 API.
#include <string>
#include <vector>

namespace kestro::win32 {

std::wstring ToWide(const std::string& utf8);
std::string ToUtf8(const std::wstring& wide);
std::string ToUtf8(const wchar_t* wide);

// The arguments of wmain as UTF-8, the program's name first.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

}  // namespace kestro::win32
