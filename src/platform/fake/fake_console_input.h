#pragma once
// Console windows for native tests: each window named here is a console whose input can be reached
// or not, drawn by the classic host or not; what is typed into a reachable one is kept. A window
// not named here is no console at all.
#include <map>
#include <string>

#include "platform/console_input.h"

namespace kestro {

class FakeConsoleInput : public ConsoleInput {
public:
    struct Console {
        bool reachable = true;  // a process attached to it can be reached
        bool classic = false;   // the classic host draws it
        bool refuses = false;   // reached, but its input buffer takes nothing
        std::string typed;      // everything typed into it so far
    };

    ConsoleTyping TypeInto(WindowId window, const std::string& text) override {
        auto it = consoles.find(window);
        if (it == consoles.end() || !it->second.reachable) return {ConsoleTyping::Outcome::NoConsole, {}};
        if (it->second.refuses) return {ConsoleTyping::Outcome::Failed, "the input buffer took 0 of the key presses"};
        it->second.typed += text;
        return {ConsoleTyping::Outcome::Typed, {}};
    }
    bool IsClassicConsoleWindow(WindowId window) override {
        auto it = consoles.find(window);
        return it != consoles.end() && it->second.classic;
    }

    std::map<WindowId, Console> consoles;
};

}  // namespace kestro
