#pragma once
// The Windows virtual-key codes the core names (it speaks the codes, not windows.h): the keys of
// key sequences, the activation hot keys and the hot-key dialog's key list.
#include <cstdint>

namespace kestro {

inline constexpr std::uint16_t kVkBack = 8;  // Backspace
inline constexpr std::uint16_t kVkTab = 9;
inline constexpr std::uint16_t kVkReturn = 13;
inline constexpr std::uint16_t kVkShift = 16;
inline constexpr std::uint16_t kVkControl = 17;
inline constexpr std::uint16_t kVkAlt = 18;  // VK_MENU
inline constexpr std::uint16_t kVkEscape = 27;
// The letter and digit keys have the codes of their characters: "A" to "Z" and "0" to "9".
inline constexpr std::uint16_t kVkG = 'G';
inline constexpr std::uint16_t kVkS = 'S';
inline constexpr std::uint16_t kVkLeftWindows = 91;
inline constexpr std::uint16_t kVkRightWindows = 92;
inline constexpr std::uint16_t kVkNumPad0 = 96;  // the number pad's 0; 1 to 9 follow
inline constexpr std::uint16_t kVkF1 = 112;      // F2 to F24 follow
inline constexpr std::uint16_t kVkF4 = 115;
inline constexpr std::uint16_t kVkF12 = 123;

}  // namespace kestro
