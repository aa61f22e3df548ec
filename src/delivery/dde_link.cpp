/*
 * Carries at most one DDE conversation, for the topic set last. The conversation is opened on the
 * first request or poke, and the text of the last failed step is kept.
 */
#include "delivery/dde_link.h"

namespace kestro {

void DdeLink::SetTopic(const std::string& topic) {
    if (topic != topic_) Close();
    topic_ = topic;
}

bool DdeLink::Request(const std::string& item) {
    if (!Open()) return false;
    const DdeResult result = client_.Request(item);
    if (!Check(result, "request " + item)) return false;
    text_ = result.text;
    return true;
}

bool DdeLink::Poke(const std::string& item, const std::string& value) {
    // The value becomes the text before the connection is tried, so Text() holds it even when the
    // poke fails.
    text_ = value;
    if (!Open()) return false;
    return Check(client_.Poke(item, value), "poke " + item);
}

void DdeLink::Close() {
    if (open_) client_.Disconnect();
    open_ = false;
}

bool DdeLink::Open() {
    if (open_) return true;
    // The topic splits at the first bar: "App|Topic" connects to App with topic Topic, and with no
    // bar the topic is empty.
    const std::size_t bar = topic_.find('|');
    const std::string application = topic_.substr(0, bar);
    const std::string topic = bar == std::string::npos ? std::string() : topic_.substr(bar + 1);
    open_ = Check(client_.Connect(application, topic), "connect");
    return open_;
}

bool DdeLink::Check(const DdeResult& result, const std::string& what) {
    if (result.ok) return true;
    error_ = topic_ + " " + what + ": " + result.error;
    return false;
}

}  // namespace kestro
