#pragma once
// A DDE client's execute: one command sent to a server's application and topic.
#include <string>

namespace kestro::win32 {

// Opens a conversation with application|topic, executes the command, and closes it. Waits at most
// timeoutMs for the server's answer; false with the reason in error when the server is not there,
// refuses the command or does not answer in time.
bool DdeExecute(const std::string& application, const std::string& topic, const std::string& command,
                unsigned timeoutMs, std::string& error);

}  // namespace kestro::win32
