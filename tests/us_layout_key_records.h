#pragma once
// An ASCII key sequence and the records Windows makes of it on the US layout. kestro-tool prints
// exactly these both natively (the US layout fake) and on Windows. The sequence types no "(" or
// ")", which Wine's layout on an X server has no key for, and no "<", which Wine puts on another key.
namespace kestro::test {

// The line kestro-tool keys prints before the records, naming their columns.
inline constexpr const char* kKeysToolHeader =
    "virtual-key scan-code flags (1 extended, 2 key up, 4 Unicode: the scan code is the character)\n";

inline constexpr const char* kUsLayoutSequence = "Hi, Bob!{TAB 2}~{DEL}+(ab)^c%{LEFT}/?\\";

inline constexpr const char* kUsLayoutRecords =
    "16 0 0\n72 0 0\n72 35 2\n16 0 2\n"   // H
    "73 0 0\n73 23 2\n"                   // i
    "188 0 0\n188 51 2\n"                 // ,
    "32 0 0\n32 57 2\n"                   // blank
    "16 0 0\n66 0 0\n66 48 2\n16 0 2\n"   // B
    "79 0 0\n79 24 2\n"                   // o
    "66 0 0\n66 48 2\n"                   // b
    "16 0 0\n49 0 0\n49 2 2\n16 0 2\n"    // !
    "9 0 0\n9 15 2\n9 0 0\n9 15 2\n"      // {TAB 2}
    "13 0 0\n13 28 2\n"                   // ~
    "46 0 1\n46 83 2\n"                   // {DEL}
    "16 0 0\n65 0 0\n65 30 2\n66 0 0\n66 48 2\n16 0 2\n"  // +(ab)
    "17 0 0\n67 0 0\n67 46 2\n17 0 2\n"   // ^c
    "18 0 0\n37 0 1\n37 75 2\n18 0 2\n"   // %{LEFT}
    "191 0 0\n191 53 2\n"                 // /
    "16 0 0\n191 0 0\n191 53 2\n16 0 2\n" // ?
    "220 0 0\n220 43 2\n";                // backslash

}  // namespace kestro::test
