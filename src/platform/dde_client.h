#pragma once
// Dynamic data exchange as a client: one conversation at a time with another program's server,
// named by application and topic, in which the client asks for the value of an item or sends one.
// Values are text. Nothing here waits without bound: a server that does not answer within the
// platform's time limit fails the operation as if it had refused it.
#include <string>

namespace kestro {

// What one operation came to.
struct DdeResult {
    bool ok = false;
    std::string text;   // the value an item request returned
    std::string error;  // why it failed, for the error log
};

class DdeClient {
public:
    virtual ~DdeClient() = default;
    // Opens a conversation with the application's server on the topic, closing any open one.
    // Fails when no server of that name and topic answers.
    virtual DdeResult Connect(const std::string& application, const std::string& topic) = 0;
    // The value of an item in the open conversation; fails without one.
    virtual DdeResult Request(const std::string& item) = 0;
    // Sends the value of an item in the open conversation; fails without one.
    virtual DdeResult Poke(const std::string& item, const std::string& value) = 0;
    // Ends the open conversation, if any.
    virtual void Disconnect() = 0;
};

}  // namespace kestro
