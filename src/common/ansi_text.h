#pragma once
// The Windows ANSI code page of UK and US systems (Windows-1252) beside the program's UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// One code of 0-255 for each character of the UTF-8 text; a character Windows-1252 can't hold
// becomes '?' (63), as Windows converts it.
std::string Utf8ToAnsi(std::string_view utf8);
// The UTF-8 text of Windows-1252 bytes. The five codes the code page leaves undefined map to the
// control characters of the same number, as Windows does.
std::string AnsiToUtf8(std::string_view ansi);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);
// Text read from a file or a server: UTF-8 when it is valid UTF-8, Windows-1252 otherwise (files
// written by earlier installations). A leading UTF-8 byte-order mark is dropped.
std::string DecodeExternalText(std::string_view bytes);
// The Unicode code points of a UTF-8 text; an ill-formed byte counts as U+FFFD.
std::vector<char32_t> Utf8CodePoints(std::string_view utf8);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace kestro
