#pragma once
// The commands other programs send the lookup window: a message in the program's mail slot or a DDE
// execute, each one command text that calls the window up as the hot key does, with that command.
// The answer goes back through ReturnedData, never through the channel.
#include <cstddef>
#include <functional>
#include <string>

#include "common/services.h"
#include "platform/mail_slot.h"

namespace kestro {

// The longest command taken; a longer message is read (so that it leaves the slot) and refused.
inline constexpr std::size_t kMaxCommandBytes = 4096;

// The DDE name under which the lookup window takes commands: application "KestroLookup", topic
// "Command"; a command is sent as an execute.
inline constexpr const char* kDdeApplication = "KestroLookup";
inline constexpr const char* kDdeTopic = "Command";

// Where start-up publishes the slot's name for companion programs: this per-user setting.
inline constexpr const char* kMailSlotSettingSection = "Installed";
inline constexpr const char* kMailSlotSettingKey = "Mail";

// Calls the lookup window up with a command (ShowMeNow without waiting for Ctrl to be released).
using ActivateWithCommand = std::function<void(const std::string& command)>;

// Takes the next waiting message, if any, and appends it to text, each byte the character of that
// ANSI code; a message whose first byte is 0 sets text to empty instead. Returns the number of bytes
// read: 0 when no slot is open or nothing waits (text is left alone then).
std::size_t ReadMailSlot(MailSlot& slot, std::string& text);

// One tick of the mail-slot poll: reads one message and, when it holds a command, activates the
// window with it. Further messages wait for the next ticks.
void ScanForCommand(Services& services, MailSlot& slot, const ActivateWithCommand& activate);

// A command that arrived by DDE execute: handled exactly as a mail-slot message with that text.
void ExecuteCommand(Services& services, const std::string& command, const ActivateWithCommand& activate);

}  // namespace kestro
