#pragma once
// A request the lookup service refuses, thrown by the pages and the query reader and turned into an
// error reply by the routing.
#include <string>
#include <utility>

namespace kestro::lookup {

// A refusal the client shows to the user, with the HTTP status it goes out with (the client reads the
// body whatever the status: 200 for a refusal of the account's business, 4xx for a request that
// can't be read).
class Refusal {
public:
    Refusal(int status, std::string message) : status_(status), message_(std::move(message)) {}
    int Status() const { return status_; }
    const std::string& Message() const { return message_; }

private:
    int status_;
    std::string message_;
};

}  // namespace kestro::lookup
