#pragma once
// A mouse that keeps its events instead of moving the pointer.
#include <vector>

#include "platform/mouse.h"

namespace kestro {

class FakeMouse : public Mouse {
public:
    struct MouseEvent {
        std::uint32_t flags = 0;
        std::int32_t dx = 0, dy = 0;
    };

    ScreenSize Screen() override { return screen; }
    void Event(std::uint32_t flags, std::int32_t dx, std::int32_t dy) override {
        events.push_back({flags, dx, dy});
    }

    ScreenSize screen{1280, 1024};
    std::vector<MouseEvent> events;
};

}  // namespace kestro
