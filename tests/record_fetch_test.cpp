/*
 * Tests a record fetcher against a server rig. A reply comes back with its record text unescaped,
 * the request is logged by its path alone, and no question is put to the user. A refused
 * connection returns nothing and shows the internet advice text once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "delivery/record_fetch.h"
#include "fixtures/server_rig.h"

namespace kestro {
namespace {

using ::testing::ElementsAre;

TEST(ServerRecordFetcher, AnyReplyCountsAndNoReplyIsToldAsTheInternetAdvice) {
    testing::ServerRig rig;
    ServerRecordFetcher fetcher(rig.talk);
    const std::string base = rig.addresses.BaseAddress();

    rig.Reply("<Confirm>No</Confirm><record><line1>A &amp; B</line1></record>");
    const auto reply = fetcher.Fetch(base + "/AppQueryGetRecord.aspx?id=7");
    ASSERT_TRUE(reply.has_value());
    // The rig's reply carries a Confirm of No, yet it is still returned, because any reply counts.
    EXPECT_EQ(RecordText(*reply), "<line1>A & B</line1>");
    EXPECT_THAT(rig.Requests(), ElementsAre("/AppQueryGetRecord.aspx?id=7"));
    EXPECT_TRUE(rig.ui.questions.empty());

    // A refused connection gives up at once, like a time-out.
    rig.addresses.UseOnly("http://127.0.0.1:" + std::to_string(testing::FixtureServer::UnusedPort()));
    EXPECT_EQ(fetcher.Fetch(rig.addresses.BaseAddress() + "/AppQueryGetRecord.aspx?id=7"), std::nullopt);
    EXPECT_THAT(rig.ui.questions, ElementsAre(InternetAdviceText()));
}

}  // namespace
}  // namespace kestro
