/*
 * Turns the Find button into a STOP button while a search fetches, and back again. The STOP timer
 * lets pending user-interface events run during the fetch, so a press of STOP can be handled. The
 * fetch polls SearchStopped to learn when to give up.
 */
#include "lookup/stop_button.h"

#include "lookup/window_timer_ids.h"

namespace kestro {

namespace {
// One array serves both for setting the caption and for comparing it, so the two cannot drift
// apart.
const char kStopCaption[] = "STOP";
}

void STOP_Button_Start(LookupWindowState& w, WindowTimers& timers) {
    w.FindButtonDefault = false;
    w.Focus = FocusTarget::SearchBox;
    w.FindButtonCaption = kStopCaption;
    timers.Start(kStopButtonTimer, kStopButtonMs);
    // A press left over from an earlier search must not end this one.
    w.StopRequested = false;
}

void STOP_Button_Stop(LookupWindowState& w, WindowTimers& timers) {
    w.FindButtonDefault = true;
    w.FindButtonCaption = "Find";
    timers.Stop(kStopButtonTimer);
    w.StopRequested = false;
}

bool StopButtonTimerTick(int timerId, LookupWindowState& w, FindServices& s) {
    if (timerId != kStopButtonTimer) return false;
    // Events run only while the button shows "STOP" and a callback is set; the tick still counts
    // as handled in every case.
    if (w.FindButtonCaption == kStopCaption && s.processEvents) s.processEvents();
    return true;
}

bool SearchStopped(const LookupWindowState& w) { return w.StopRequested || w.FindButtonCaption != kStopCaption; }

std::string StoppedLookupQuestion() {
    return "You have stopped the lookup process!\r\n"
           "If the lookup program had been taking a long time to search it may be your are having problems "
           "accessing the internet, or you personall firewall is stopping communication.\r\n"
           "Make sure you have access to internet and no firewalls are stopping communication\r\n"
           "If you are sure you have interent access do you want to view our trouble shooting firewall web "
           "page?";
}

void StopRunningSearch(LookupWindowState& w, FindServices& s) {
    // The flag is cleared again at once by STOP_Button_Stop, but by then the caption reads "Find",
    // so the fetch still sees the search as stopped.
    w.StopRequested = true;
    STOP_Button_Stop(w, s.timers);
    w.Hourglass = false;
    s.session.link.ui.RestoreMousePointer();
    w.Caption = "Stopped... You may be having problems with internet connection";
    if (s.session.link.ui.AskYesNo(StoppedLookupQuestion(), s.session.state.ProgramTitle)) {
        s.session.talk.GotoStaticPage("Firewall", true);
    }
}

}  // namespace kestro
