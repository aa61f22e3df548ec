#pragma once
// A mouse that keeps its events instead of moving the pointer: "move X Y", "left down", "left up".
#include <string>
#include <vector>

#include "platform/mouse.h"

namespace kestro {

class FakeMouse : public Mouse {
public:
    void MoveTo(int x, int y) override {
        events.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void LeftDown() override { events.push_back("left down"); }
    void LeftUp() override { events.push_back("left up"); }

    std::vector<std::string> events;
};

}  // namespace kestro
