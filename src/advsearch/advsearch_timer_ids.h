#pragma once
// The advanced search's timer on the main window: its number (beside those of
// lookup/window_timer_ids.h, none shared) and its interval.
namespace kestro {

inline constexpr int kLoadCombosTimer = 8;  // LoadCombos: fills one list box per tick

inline constexpr unsigned kLoadCombosMs = 250;

}  // namespace kestro
