#include "shell/hot_key_control.h"

namespace kestro {

void HotKeyControl::SetVKey(std::int32_t virtualKey) {
    HotKeyCombination next = combination_;
    next.virtualKey = static_cast<std::uint32_t>(virtualKey);
    SetCombination(next);
}

void HotKeyControl::SetModifier(std::uint32_t bit, bool on) {
    HotKeyCombination next = combination_;
    next.modifiers = on ? (next.modifiers | bit) : (next.modifiers & ~bit);
    SetCombination(next);
}

void HotKeyControl::SetCombination(const HotKeyCombination& combination) {
    // Setting a property to the value it has is no change: a working registration stays. One that
    // failed is tried again, since its holder may have let it go.
    if (registered_ && combination == combination_) return;
    combination_ = combination;
    Apply();
}

void HotKeyControl::Apply() {
    registered_ = keys_.Register(id_, combination_);
    if (!registered_ && onFailure_) onFailure_(*this);
}

}  // namespace kestro
