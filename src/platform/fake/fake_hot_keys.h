#pragma once
// The system's table of hot keys for native tests: the program's numbers and their combinations,
// beside combinations that Windows itself or other programs hold. A combination has one holder
// only, as in Windows; a press reaches the holder.
#include <map>
#include <optional>
#include <vector>

#include "platform/hot_keys.h"

namespace kestro {

class FakeHotKeys : public HotKeys {
public:
    bool Register(int id, const HotKeyCombination& combination) override;
    void Unregister(int id) override { registered_.erase(id); }

    // Test controls.
    // Windows or another program holds the combination from now on.
    void TakenElsewhere(const HotKeyCombination& combination) { elsewhere_.push_back(combination); }
    // The number a press of the combination reaches in this program; nothing when this program
    // does not hold it.
    std::optional<int> Press(const HotKeyCombination& combination) const;
    // The combination the number holds.
    std::optional<HotKeyCombination> Held(int id) const;
    // Every registration asked for, in order, successful or not.
    struct Attempt {
        int id;
        HotKeyCombination combination;
        bool succeeded;
    };
    const std::vector<Attempt>& Attempts() const { return attempts_; }

private:
    std::map<int, HotKeyCombination> registered_;
    std::vector<HotKeyCombination> elsewhere_;
    std::vector<Attempt> attempts_;
};

}  // namespace kestro
