/*
 * Mirrors the system's hot-key table: Register logs every attempt and grants a combination only
 * when no outside holder or other number here has it. Press and Held look the table up by
 * combination and by number.
 */
#include "platform/fake/fake_hot_keys.h"

#include <algorithm>

namespace kestro {

bool FakeHotKeys::Register(int id, const HotKeyCombination& combination) {
    // Dropping the number first lets it re-register its own combination, and a failed attempt
    // leaves it holding nothing.
    registered_.erase(id);
    const bool takenElsewhere = std::find(elsewhere_.begin(), elsewhere_.end(), combination) != elsewhere_.end();
    const bool takenHere = std::any_of(registered_.begin(), registered_.end(),
                                       [&](const auto& entry) { return entry.second == combination; });
    const bool ok = !takenElsewhere && !takenHere;
    if (ok) registered_[id] = combination;
    attempts_.push_back({id, combination, ok});
    return ok;
}

std::optional<int> FakeHotKeys::Press(const HotKeyCombination& combination) const {
    for (const auto& [id, held] : registered_) {
        if (held == combination) return id;
    }
    return std::nullopt;
}

std::optional<HotKeyCombination> FakeHotKeys::Held(int id) const {
    const auto it = registered_.find(id);
    if (it == registered_.end()) return std::nullopt;
    return it->second;
}

}  // namespace kestro
