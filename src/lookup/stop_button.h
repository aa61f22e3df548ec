#pragma once
// The Find button as the STOP button of a running search.
#include "lookup/find_services.h"
#include "lookup/lookup_window_state.h"

namespace kestro {

// The search starts: the button is no longer the default, shows "STOP" and the STOP timer runs;
// the focus goes to the search box.
void STOP_Button_Start(LookupWindowState& window, WindowTimers& timers);
// The search ends: the button is the default again and shows "Find"; the STOP timer stops.
void STOP_Button_Stop(LookupWindowState& window, WindowTimers& timers);
// A tick of the STOP timer: pending user-interface events run while the button shows "STOP".
// False for another timer.
bool StopButtonTimerTick(int timerId, LookupWindowState& window, FindServices& services);
// The Find button pressed while it shows "STOP": the running fetch gives up, and the user is
// offered the firewall trouble-shooting page.
void StopRunningSearch(LookupWindowState& window, FindServices& services);

// True when the fetch of the running search is to give up: STOP was pressed. STOP_Button_Stop
// clears the flag at once, so a button that no longer shows "STOP" counts as pressed too.
bool SearchStopped(const LookupWindowState& window);

// The question after STOP.
std::string StoppedLookupQuestion();

}  // namespace kestro
