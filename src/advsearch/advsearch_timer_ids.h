#pragma once
// The advanced search's timers on the main window: its number (beside those of
// lookup/window_timer_ids.h, none shared) and its interval.
namespace kestro {

inline constexpr int kLoadCombosTimer = 8;  // LoadCombos: fills one list box per tick
inline constexpr int kClearErrorTimer = 9;  // ClearError: empties the panel's warning labels

inline constexpr unsigned kLoadCombosMs = 250;

}  // namespace kestro
