#pragma once
// The DDE command link for native tests: commands a test "executes" wait in order until the program
// takes them, as the real link queues them; starting can be refused.
#include <deque>
#include <string>

#include "platform/command_link.h"

namespace kestro {

class FakeCommandLink : public CommandLink {
public:
    bool Start(const std::string& application, const std::string& topic) override {
        if (refuseStart) return false;
        started = application + "|" + topic;
        return true;
    }
    void Stop() override { started.clear(); }
    bool NextCommand(std::string& command) override {
        if (waiting.empty()) return false;
        command = waiting.front();
        waiting.pop_front();
        return true;
    }

    // A client executes a command (only while the link is started, as the system would route it).
    void Execute(const std::string& command) {
        if (!started.empty()) waiting.push_back(command);
    }

    bool refuseStart = false;
    std::string started;  // "application|topic" while started
    std::deque<std::string> waiting;
};

}  // namespace kestro
