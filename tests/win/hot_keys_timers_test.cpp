// The main window's hot keys and timers through the Win32 functions, on windows the test makes.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/win32/win32_hot_keys.h"
#include "platform/win32/win32_window_timers.h"

namespace kestro {
namespace {

using win32::Win32HotKeys;
using win32::Win32WindowTimers;

// A hidden message-only window.
class MessageWindow {
public:
    MessageWindow() {
        window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
    }
    ~MessageWindow() { DestroyWindow(window_); }
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    HWND get() const { return window_; }

    // The numbers of the WM_TIMER messages that arrive for the window within the time.
    std::vector<int> TimerTicks(DWORD ms, Win32WindowTimers* stopAfterFirst = nullptr) {
        std::vector<int> ticks;
        const DWORD until = GetTickCount() + ms;
        while (static_cast<LONG>(until - GetTickCount()) > 0) {
            MSG msg;
            while (PeekMessageW(&msg, window_, WM_TIMER, WM_TIMER, PM_REMOVE)) {
                ticks.push_back(static_cast<int>(msg.wParam));
                if (stopAfterFirst) stopAfterFirst->Stop(static_cast<int>(msg.wParam));
            }
            Sleep(5);
        }
        return ticks;
    }

private:
    HWND window_;
};

// A combination nothing else on a test machine uses.
const HotKeyCombination kRareCombination{kHotKeyCtrl | kHotKeyAlt | kHotKeyShift, VK_F11};

TEST(Win32HotKeys, ACombinationBelongsToOneRegistrantUntilItIsLetGo) {
    MessageWindow first, second;
    Win32HotKeys mine(first.get());
    Win32HotKeys other(second.get());
    ASSERT_TRUE(mine.Register(1, kRareCombination));
    EXPECT_FALSE(other.Register(7, kRareCombination));  // held by the first window
    EXPECT_FALSE(mine.Register(2, kRareCombination));    // held by another number of the same window

    // Registering the number again lets its old combination go.
    ASSERT_TRUE(mine.Register(1, {kHotKeyCtrl | kHotKeyAlt | kHotKeyShift, VK_F10}));
    EXPECT_TRUE(other.Register(7, kRareCombination));
    other.Unregister(7);
    EXPECT_TRUE(mine.Register(2, kRareCombination));
}

TEST(Win32HotKeys, TheCombinationsGoWithTheObject) {
    MessageWindow first, second;
    {
        Win32HotKeys mine(first.get());
        ASSERT_TRUE(mine.Register(1, kRareCombination));
    }
    Win32HotKeys other(second.get());
    EXPECT_TRUE(other.Register(1, kRareCombination));
}

TEST(Win32WindowTimers, TicksArriveWithTheirNumberUntilStopped) {
    MessageWindow window;
    Win32WindowTimers timers(window.get());
    timers.Start(6, 20);
    const auto ticks = window.TimerTicks(200);
    ASSERT_GE(ticks.size(), 2u);
    for (int id : ticks) EXPECT_EQ(id, 6);

    timers.Stop(6);
    MSG late;  // one tick already in the queue may still come
    while (PeekMessageW(&late, window.get(), WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    EXPECT_TRUE(window.TimerTicks(100).empty());

    // A timer stopped by its first tick ticks once.
    timers.Start(5, 20);
    EXPECT_EQ(window.TimerTicks(200, &timers), (std::vector<int>{5}));
}

}  // namespace
}  // namespace kestro
