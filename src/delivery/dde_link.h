#pragma once
// The main window's DDE link: a topic ("application|topic") that stays set until the next one, and
// at most one open conversation on it. Every operation names its item; the conversation is opened
// by the first operation after the topic is set and stays open until the topic changes or the link
// is closed. The value of the last request is kept as the link's text.
#include <string>

#include "platform/dde_client.h"

namespace kestro {

class DdeLink {
public:
    explicit DdeLink(DdeClient& client) : client_(client) {}
    ~DdeLink() { Close(); }
    DdeLink(const DdeLink&) = delete;
    DdeLink& operator=(const DdeLink&) = delete;

    // A conversation open on another topic is closed.
    void SetTopic(const std::string& topic);
    const std::string& Topic() const { return topic_; }

    // Asks for the item's value, which becomes Text(); false when the link failed (Error() says why).
    bool Request(const std::string& item);
    // Sends the value to the item; false when the link failed.
    bool Poke(const std::string& item, const std::string& value);
    // Ends the open conversation; the topic stays set.
    void Close();

    const std::string& Text() const { return text_; }
    const std::string& Error() const { return error_; }

private:
    bool Open();
    bool Check(const DdeResult& result, const std::string& what);

    DdeClient& client_;
    std::string topic_;
    std::string text_;
    std::string error_;
    bool open_ = false;
};

}  // namespace kestro
