#pragma once
// Upper case as the window description and the definition conditions use it.
#include <string>
#include <string_view>

namespace kestro {

// The text in upper case: ASCII letters and the letters of the Windows-1252 range (Latin-1
// letters, oe, s and z with caron, y with diaeresis). Other characters stay as they are.
std::string UpperCaseText(std::string_view utf8);

}  // namespace kestro
