#pragma once
// The Windows virtual-key codes the key-string code names (the core speaks the codes, not windows.h).
#include <cstdint>

namespace kestro {

inline constexpr std::uint16_t kVkTab = 9;
inline constexpr std::uint16_t kVkReturn = 13;
inline constexpr std::uint16_t kVkShift = 16;
inline constexpr std::uint16_t kVkControl = 17;
inline constexpr std::uint16_t kVkAlt = 18;  // VK_MENU
inline constexpr std::uint16_t kVkEscape = 27;
inline constexpr std::uint16_t kVkLeftWindows = 91;
inline constexpr std::uint16_t kVkRightWindows = 92;
inline constexpr std::uint16_t kVkF4 = 115;

}  // namespace kestro
