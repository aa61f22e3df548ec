/*
 * Fills the slots of the rotating tip label, and steps it on to the next tip that holds text. It
 * also maps the tip now shown to a help page. StartTips must run first, since it sets the slots,
 * the count and the index that NextTip and TipHelpPage read.
 */
#include "lookup/tips.h"

#include "lookup/window_timer_ids.h"

namespace kestro {

void StartTips(TipList& tips, const TipTexts& texts, LookupWindowState& window, WindowTimers& timers) {
    // Clearing first drops any earlier texts, and slot 2 is left empty, so NextTip skips it.
    tips.Slots = {};
    tips.Slots[0] = "Having activated '" + texts.programTitle + "' from first line of address";
    tips.Slots[1] = "Enter " + texts.inputWord + " and press [Find] button";
    tips.Slots[3] = "Enter Postcode ZZ99 to test without using a credit";
    tips.Slots[4] = "To help select correct address easier enter 'Postcode,House NO'";
    tips.Slots[5] = "Company Name is placed on clipboard";
    tips.Slots[6] = "Double click on address, in the results list, to paste Address in to " +
                    texts.applicationDescription;
    tips.Slots[7] = "Personal Firewalls must grant, " + texts.programTitle + ", access to the Internet";
    tips.Slots[8] = "Want to run this on another computer? Select 'Help >> How do I >> Install on another computer'";
    tips.Slots[9] = "Want to run this on a remote Laptop? Select 'Help >> How do I >> Install on a Laptop computer'";
    tips.Slots[10] = "Got a question?  Select 'Help >> Trouble Shooting' or 'Help >> Frequently asked questions'";
    tips.Slots[11] = "Can 't find an answer?  Select 'Help >> Ask a Support Question'";
    tips.Slots[12] = "Want to use this program with another well know package? Select 'Help >>Suggest an application'";
    tips.Slots[13] = "Go to 'Help >> How do I >> add lookup to my own web page";
    tips.Count = kTipCount;
    tips.Index = 0;
    window.TipsText = tips.Slots[0];
    window.TipsColour = LabelColour::Black;
    timers.Start(kTipTimer, kTipMs);
}

void EndTips(WindowTimers& timers) { timers.Stop(kTipTimer); }

void NextTip(TipList& tips, LookupWindowState& window) {
    // The count is clamped to the range 1 to kTipSlots, so the index never runs past the slots.
    const int count = tips.Count < 1 ? 1 : (tips.Count > kTipSlots ? kTipSlots : tips.Count);
    // At most one round: a list without any tip leaves the label as it is.
    for (int step = 0; step < count; ++step) {
        // The index wraps to 0 at the end of the count, and a negative index also restarts at 0.
        // For example, from index 1 the step lands on empty slot 2, and the next step lands on
        // slot 3.
        tips.Index = (tips.Index < 0 || tips.Index + 1 >= count) ? 0 : tips.Index + 1;
        const std::string& tip = tips.Slots[static_cast<std::size_t>(tips.Index)];
        if (!tip.empty()) {
            window.TipsText = tip;
            return;
        }
    }
}

// The cases follow the slot positions set in StartTips: 7 is the firewall tip, and 8 to 13 are the
// help-menu tips. Moving a tip to another slot means changing this switch too. Slots 0 to 6 fall
// to the default page.
std::string TipHelpPage(const TipList& tips) {
    switch (tips.Index) {
    case 7:
        return "Firewall";
    case 8:
        return "mnuInstOnAnother";
    case 9:
        return "mnuInstallOnLaptop";
    case 10:
        return "mnuTroubleShooting";
    case 11:
        return "mnuSupportQ";
    case 12:
        return "mnuSugestApp";
    case 13:
        return "WebOnLineManual";
    default:
        return "OnLineManual";
    }
}

}  // namespace kestro
