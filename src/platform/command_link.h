#pragma once
// The program's side of the DDE command link: other programs open a conversation with the program's
// application and topic and execute commands in it. The system tells the program's window of each
// conversation and each command as it comes; the commands wait here until the program takes them,
// so that nothing of the program runs while a client waits inside the system's DDE call.
#include <string>

namespace kestro {

class CommandLink {
public:
    virtual ~CommandLink() = default;
    // Offers the application and topic to clients; false when the link could not be started.
    virtual bool Start(const std::string& application, const std::string& topic) = 0;
    virtual void Stop() = 0;
    // Takes the oldest waiting command; false when none waits.
    virtual bool NextCommand(std::string& command) = 0;
};

}  // namespace kestro
