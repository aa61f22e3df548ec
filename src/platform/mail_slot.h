#pragma once
// The command mail slot that companion programs write to: a named, one-way message queue local to
// the machine. A name is held by one slot at a time: creating a slot whose name is taken fails.
#include <string>

namespace kestro {

class MailSlot {
public:
    virtual ~MailSlot() = default;
    // Creates the slot of that name and keeps it open; false when the name is taken or creation
    // failed. One slot per object: a second successful Create closes the first.
    virtual bool Create(const std::string& name) = 0;
    // Closes the slot (nothing when none is open).
    virtual void Close() = 0;
};

}  // namespace kestro
