#pragma once
// A DDE client that talks to scripted servers and records every call in order, as one line each:
// "connect Goldmine|Data", "request Contact1->AccountNo", "poke City=Marshby", "disconnect".
// Like DDE, application and topic names are matched without regard to case; a request or poke
// fails while no conversation is open.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/text_case.h"
#include "platform/dde_client.h"

namespace kestro {

class RecordingDdeClient : public DdeClient {
public:
    DdeResult Connect(const std::string& application, const std::string& topic) override {
        Disconnect();
        const std::string name = application + "|" + topic;
        calls.push_back("connect " + name);
        if (servers.count(Folded(name)) == 0) return Failed("no server answered " + name);
        connected_ = true;
        return {true, {}, {}};
    }
    DdeResult Request(const std::string& item) override {
        calls.push_back("request " + item);
        if (!connected_) return Failed("no conversation");
        if (item == refusedItem) return Failed("the server refused " + item);
        const auto reply = replies.find(item);
        return {true, reply == replies.end() ? std::string() : reply->second, {}};
    }
    DdeResult Poke(const std::string& item, const std::string& value) override {
        calls.push_back("poke " + item + "=" + value);
        if (!connected_) return Failed("no conversation");
        if (item == refusedItem) return Failed("the server refused " + item);
        return {true, {}, {}};
    }
    void Disconnect() override {
        if (connected_) calls.push_back("disconnect");
        connected_ = false;
    }

    // A server that answers: application, "|" and topic.
    void Serve(const std::string& applicationAndTopic) { servers.insert(Folded(applicationAndTopic)); }

    std::set<std::string> servers;
    std::map<std::string, std::string> replies;  // the value of each item requested; empty otherwise
    std::string refusedItem;                     // the item every server refuses
    std::vector<std::string> calls;

private:
    static std::string Folded(const std::string& text) { return UpperAscii(text); }
    static DdeResult Failed(const std::string& why) { return {false, {}, why}; }
    bool connected_ = false;
};

}  // namespace kestro
