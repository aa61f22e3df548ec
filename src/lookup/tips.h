#pragma once
// The tips shown one after the other under the results while the lookup window is up: 21 slots,
// of which the first 15 are in use (two of them empty), moving on every 4 seconds.
#include <array>
#include <string>

#include "lookup/lookup_window_state.h"
#include "platform/window_timers.h"

namespace kestro {

inline constexpr int kTipSlots = 21;
inline constexpr int kTipCount = 15;

struct TipList {
    std::array<std::string, kTipSlots> Slots;
    int Count = kTipCount;  // slots in use, from 0
    int Index = 0;          // the slot shown
};

// The texts the tips name.
struct TipTexts {
    std::string programTitle;
    std::string inputWord;            // what the user types for the account's country ("Postcode", "Zip Code")
    std::string applicationDescription;  // the application the lookup window was called up from
};

// Fills the slots, shows the first tip in black and starts the tip timer.
void StartTips(TipList& tips, const TipTexts& texts, LookupWindowState& window, WindowTimers& timers);
// Stops the tip timer.
void EndTips(WindowTimers& timers);
// The tip timer's tick: the next slot that holds a tip, after the last one in use the first.
void NextTip(TipList& tips, LookupWindowState& window);

// The help page (a static-page key of the server requests) that a click on the shown tip opens: the
// page the tip speaks of, else the online manual.
std::string TipHelpPage(const TipList& tips);

}  // namespace kestro
