#pragma once
// The lookup window for native tests: keeps what was done to it, in order. Taking the foreground
// can be refused, as Windows refuses a program that did not get the user's last input; a click
// into the window always brings it to the foreground. With a scripted desktop given, the window
// that comes to the foreground becomes the desktop's foreground window.
#include <string>
#include <vector>

#include "platform/fake/fake_window_tree.h"
#include "platform/own_window.h"

namespace kestro {

class FakeOwnWindow : public OwnWindow {
public:
    explicit FakeOwnWindow(WindowId id = 0x5150, FakeWindowTree* desktop = nullptr) : id_(id), desktop_(desktop) {}

    WindowId Id() override { return id_; }
    bool IsShowing() override { return showing; }
    void Show() override {
        showing = true;
        steps.push_back("show");
    }
    void Hide() override {
        showing = false;
        foreground = false;
        steps.push_back("hide");
    }
    void ProcessPendingEvents() override { steps.push_back("events"); }
    void MakeTopMost() override {
        topMost = true;
        steps.push_back("top-most");
    }
    bool TakeForeground() override {
        steps.push_back("foreground");
        if (!refuseForeground) ComeToForeground();
        return foreground;
    }
    void GiveForegroundTo(WindowId other) override {
        steps.push_back("give foreground");
        foreground = false;
        if (desktop_) desktop_->SetForeground(other);
    }
    void ClickPictureArea() override {
        steps.push_back("click");
        ComeToForeground();
    }

    bool showing = false;
    bool topMost = false;
    bool foreground = false;
    // SetForegroundWindow is refused (the window only flashes on the task bar).
    bool refuseForeground = false;
    std::vector<std::string> steps;

private:
    void ComeToForeground() {
        foreground = true;
        if (desktop_) desktop_->SetForeground(id_);
    }

    WindowId id_;
    FakeWindowTree* desktop_;
};

}  // namespace kestro
