// The tips under the results, and the fake window timers that drive them in the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_window_timers.h"
#include "lookup/window_timer_ids.h"
#include "lookup/tips.h"

namespace kestro {
namespace {

TEST(Tips, StartShowsTheFirstTipInBlackAndTicksRotateSkippingEmptySlotsAndWrapping) {
    TipList tips;
    LookupWindowState window;
    FakeWindowTimers timers;
    // The three names are placed into tip texts: the first in the opening tip, the others in later
    // ones.
    StartTips(tips, {"Kestro Lookup", "Zip Code", "Sales Ledger"}, window, timers);
    EXPECT_EQ(window.TipsText, "Having activated 'Kestro Lookup' from first line of address");
    EXPECT_EQ(window.TipsColour, LabelColour::Black);
    // Tips rotate on a 4000 ms window timer.
    EXPECT_EQ(timers.Interval(kTipTimer), 4000u);
    // Count bounds the rotation, while the slot array is longer. Here only slots 0 to 14 take
    // part.
    EXPECT_EQ(tips.Count, 15);
    EXPECT_EQ(tips.Slots.size(), 21u);

    std::vector<int> shown;
    std::vector<std::string> texts;
    // Advancing 16 intervals gives exactly 16 ticks, each moving to the next non-empty slot.
    timers.Advance(4000 * 16, [&](int id) {
        ASSERT_EQ(id, kTipTimer);
        NextTip(tips, window);
        shown.push_back(tips.Index);
        texts.push_back(window.TipsText);
    });
    // Slots 2 and 14 are empty and skipped; after slot 13 comes slot 0 again.
    EXPECT_EQ(shown, (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 1, 3, 4}));
    EXPECT_EQ(texts[0], "Enter Zip Code and press [Find] button");
    EXPECT_EQ(texts[4], "Double click on address, in the results list, to paste Address in to Sales Ledger");
    EXPECT_EQ(texts[5], "Personal Firewalls must grant, Kestro Lookup, access to the Internet");
    // Slot 0 shown again after the wrap carries the same text StartTips showed first.
    EXPECT_EQ(texts[12], "Having activated 'Kestro Lookup' from first line of address");

    // Ending the tips must stop their timer so no tick calls NextTip afterwards.
    EndTips(timers);
    EXPECT_FALSE(timers.Running(kTipTimer));
}

TEST(Tips, ACountBeyondTheTipsWrapsAtTheCountAndAListWithoutTipsLeavesTheLabel) {
    TipList tips;
    tips.Slots[0] = "zero";
    tips.Slots[20] = "twenty";
    tips.Count = 21;
    tips.Index = 0;
    LookupWindowState window;
    // From slot 0 the empty slots 1 to 19 are skipped to reach slot 20. The next step reaches the
    // count of 21 and wraps to slot 0.
    NextTip(tips, window);
    EXPECT_EQ(window.TipsText, "twenty");
    NextTip(tips, window);
    EXPECT_EQ(window.TipsText, "zero");

    TipList none;
    window.TipsText = "a notice from the server";
    // A list with no tips at all finds nothing to show, so the label keeps whatever text it holds.
    NextTip(none, window);
    EXPECT_EQ(window.TipsText, "a notice from the server");
}

TEST(FakeWindowTimers, TicksComeInTimeOrderAndAHandlerCanStopOrRestartTimers) {
    FakeWindowTimers timers;
    std::vector<std::string> ticks;
    timers.Start(1, 100);
    timers.Start(2, 250);
    // Ticks are delivered in time order across timers. Timer 1 ticks at 100 and 200, and timer 2
    // stops it at 250, so its 300, 400 and 500 ticks never come.
    timers.Advance(500, [&](int id) {
        ticks.push_back(std::to_string(id) + "@" + std::to_string(timers.NowMs()));
        if (id == 2) timers.Stop(1);  // stopped from another timer's tick: no tick of 1 after it
    });
    EXPECT_EQ(ticks, (std::vector<std::string>{"1@100", "1@200", "2@250", "2@500"}));
    EXPECT_EQ(timers.NowMs(), 500u);

    // A timer that stops itself ticks once; one started again counts from then.
    ticks.clear();
    timers.Start(3, 100);
    // Timer 3 is not due until 600 and timer 2 not until 750, so nothing fires and the empty
    // handler is never called.
    timers.Advance(50, {});
    // Restarted at 550, timer 3 is next due at 650. Now ends at 1550, so timer 2 ticks at 750,
    // 1000, 1250 and 1500.
    timers.Start(3, 100);
    timers.Advance(1000, [&](int id) {
        ticks.push_back(std::to_string(id) + "@" + std::to_string(timers.NowMs()));
        if (id == 3) timers.Stop(3);
    });
    EXPECT_EQ(ticks, (std::vector<std::string>{"3@650", "2@750", "2@1000", "2@1250", "2@1500"}));
}

TEST(FakeWindowTimers, FireTicksARunningTimerAtOnce) {
    FakeWindowTimers timers;
    int ticks = 0;
    // Firing a timer that was never started returns false and calls no handler.
    EXPECT_FALSE(timers.Fire(4, [&](int) { ++ticks; }));
    timers.Start(4, 4000);
    EXPECT_TRUE(timers.Fire(4, [&](int) { ++ticks; }));
    EXPECT_EQ(ticks, 1);
}

TEST(Tips, AClickOpensThePageTheTipSpeaksOf) {
    const struct {
        int index;
        const char* page;
    } cases[] = {{0, "OnLineManual"},       {3, "OnLineManual"},  {7, "Firewall"},
                 {8, "mnuInstOnAnother"},   {9, "mnuInstallOnLaptop"}, {10, "mnuTroubleShooting"},
                 {11, "mnuSupportQ"},       {12, "mnuSugestApp"}, {13, "WebOnLineManual"}};
    // Slots 0 and 3 share a page. Each index is set directly, with no tips loaded, since the page
    // depends only on the index.
    for (const auto& c : cases) {
        TipList tips;
        tips.Index = c.index;
        EXPECT_EQ(TipHelpPage(tips), c.page) << c.index;
    }
}

}  // namespace
}  // namespace kestro
