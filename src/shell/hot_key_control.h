#pragma once
// One hot-key control of the main window: a combination held under one number. A change of any
// property takes effect at once: the combination is registered again. A combination that can't
// be registered is handed to the failure handler; the control then holds nothing until the next
// change.
#include <cstdint>
#include <functional>

#include "platform/hot_keys.h"

namespace kestro {

class HotKeyControl {
public:
    using FailureHandler = std::function<void(const HotKeyControl&)>;

    // The control as designed; nothing is registered until the first change or Apply.
    HotKeyControl(HotKeys& keys, int id, const HotKeyCombination& designed) : keys_(keys), id_(id), combination_(designed) {}

    void SetFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

    // The properties of the control.
    bool winkey() const { return Has(kHotKeyWin); }
    bool ctrlkey() const { return Has(kHotKeyCtrl); }
    bool shiftkey() const { return Has(kHotKeyShift); }
    bool altkey() const { return Has(kHotKeyAlt); }
    std::int32_t vkey() const { return static_cast<std::int32_t>(combination_.virtualKey); }
    void SetWinKey(bool on) { SetModifier(kHotKeyWin, on); }
    void SetCtrlKey(bool on) { SetModifier(kHotKeyCtrl, on); }
    void SetShiftKey(bool on) { SetModifier(kHotKeyShift, on); }
    void SetAltKey(bool on) { SetModifier(kHotKeyAlt, on); }
    void SetVKey(std::int32_t virtualKey);

    // Every property at once, with one registration.
    void SetCombination(const HotKeyCombination& combination);
    // Registers the current combination (again).
    void Apply();

    const HotKeyCombination& Combination() const { return combination_; }
    // True while the system gives the combination to this control.
    bool Registered() const { return registered_; }
    int Id() const { return id_; }

private:
    bool Has(std::uint32_t bit) const { return (combination_.modifiers & bit) != 0; }
    void SetModifier(std::uint32_t bit, bool on);

    HotKeys& keys_;
    int id_;
    HotKeyCombination combination_;
    bool registered_ = false;
    FailureHandler onFailure_;
};

}  // namespace kestro
