#pragma once
// Answers the dialogs this process puts up, from a second thread, and records what they showed:
// the tests of message and input boxes run without a person at the screen.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/wide.h"

namespace kestro::testing {

struct SeenDialog {
    std::string title;
    std::string texts;  // the texts of its controls, each followed by "\n"
    bool topMost = false;
};

class DialogAnswerer {
public:
    // act answers one dialog; by default it presses OK.
    explicit DialogAnswerer(std::function<void(HWND)> act = nullptr) : act_(std::move(act)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~DialogAnswerer() { Stop(); }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // Stops watching and returns every dialog seen, in order.
    std::vector<SeenDialog> Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

private:
    static BOOL CALLBACK FindOwnDialog(HWND hwnd, LPARAM param) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        wchar_t cls[32] = {};
        GetClassNameW(hwnd, cls, 32);
        if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && std::wstring(cls) == L"#32770") {
            *reinterpret_cast<HWND*>(param) = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK CollectText(HWND hwnd, LPARAM param) {
        wchar_t buf[1024] = {};
        GetWindowTextW(hwnd, buf, 1024);
        *reinterpret_cast<std::string*>(param) += win32::ToUtf8(buf) + "\n";
        return TRUE;
    }

    void Run() {
        std::vector<HWND> answered;
        while (!stop_) {
            HWND dlg = nullptr;
            EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&dlg));
            if (dlg && std::find(answered.begin(), answered.end(), dlg) == answered.end()) {
                // Read at once: a dialog is shown (and only shown dialogs are found) after its
                // WM_INITDIALOG has set its texts.
                SeenDialog d;
                wchar_t title[256] = {};
                GetWindowTextW(dlg, title, 256);
                d.title = win32::ToUtf8(title);
                EnumChildWindows(dlg, CollectText, reinterpret_cast<LPARAM>(&d.texts));
                d.topMost = (GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    seen_.push_back(d);
                }
                if (act_) {
                    act_(dlg);
                } else {
                    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                }
                answered.push_back(dlg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::function<void(HWND)> act_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<SeenDialog> seen_;
    std::thread thread_;
};

}  // namespace kestro::testing
