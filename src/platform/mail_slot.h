#pragma once
// The command mail slot that companion programs write to: a named, one-way message queue local to
// the machine. A name is held by one slot at a time: creating a slot whose name is taken fails.
// Messages are read one at a time, in the order they were written; each is a run of bytes.
#include <cstddef>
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
    virtual bool IsOpen() const = 0;
    // The size in bytes of the next waiting message and the number of messages waiting; false when
    // no slot is open or the system can't tell. Both are 0 when nothing waits.
    virtual bool Peek(std::size_t& nextSize, std::size_t& waiting) = 0;
    // Takes the next waiting message, at most size bytes of it, into bytes; false when it can't be
    // read (nothing waits, or the message is longer than size).
    virtual bool Take(std::size_t size, std::string& bytes) = 0;
};

}  // namespace kestro
