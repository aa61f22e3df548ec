#pragma once
// The main window's timers: the numbers they run under and their intervals.
namespace kestro {

inline constexpr int kMailSlotPollTimer = 2;     // Timer2: reads the command mail slot
inline constexpr int kStopButtonTimer = 3;     // Timer3: runs while the Find button is STOP
inline constexpr int kFollowUpSearchTimer = 5;   // Timer5: the search a command asked for, once
inline constexpr int kFocusGrabTimer = 6;        // brings the lookup window up after an activation, once
inline constexpr int kTipTimer = 7;              // shows the next tip

inline constexpr unsigned kMailSlotPollMs = 200;
inline constexpr unsigned kFollowUpSearchMs = 100;
inline constexpr unsigned kFocusGrabMs = 100;
inline constexpr unsigned kTipMs = 4000;
inline constexpr unsigned kStopButtonMs = 100;

}  // namespace kestro
