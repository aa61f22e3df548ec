#pragma once
// Mail slots for native tests: names already taken by other programs refuse creation, and the
// messages written wait in order until taken, as the system queues them.
#include <deque>
#include <set>
#include <string>

#include "platform/mail_slot.h"

namespace kestro {

class FakeMailSlot : public MailSlot {
public:
    std::set<std::string> taken;      // names held by other programs
    std::string open;                 // the name of the open slot; empty when none
    std::deque<std::string> waiting;  // the messages written and not yet taken, oldest first

    bool Create(const std::string& name) override {
        if (taken.count(name)) return false;
        open = name;
        return true;
    }
    void Close() override { open.clear(); }
    bool IsOpen() const override { return !open.empty(); }
    bool Peek(std::size_t& nextSize, std::size_t& count) override {
        if (!IsOpen()) return false;
        nextSize = waiting.empty() ? 0 : waiting.front().size();
        count = waiting.size();
        return true;
    }
    bool Take(std::size_t size, std::string& bytes) override {
        if (!IsOpen() || waiting.empty() || waiting.front().size() > size) return false;
        bytes = waiting.front();
        waiting.pop_front();
        return true;
    }
};

}  // namespace kestro
