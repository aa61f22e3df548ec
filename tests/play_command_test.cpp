// The "/play" command of another program, field by field.
#include <gtest/gtest.h>

#include "shell/play_command.h"

namespace kestro {
namespace {

// After /play: the fields are split by bars. They are the flags, where only a capital T counts;
// the follow-up search; the application description; ExtraData, true only for exactly -1; and a
// part whose host tag is what follows the second comma up to the next bar. A field without its
// closing delimiter comes out empty, as ZZ99 and HOST show.
TEST(PlayCommand, FieldsAreTakenEachUpToItsDelimiter) {
    struct Case {
        const char* name;
        const char* command;
        PlayCommand expected;
    };
    const Case cases[] = {
        {"every field", "/play:T|SW1A 1AA|My CRM|-1|a,b,HOST7|", {true, "SW1A 1AA", "My CRM", true, "HOST7"}},
        {"T anywhere among the flags", "/play:XTZ||App||,,|", {true, "", "App", false, ""}},
        {"a lower-case t is no T", "/play:t||App||,,|", {false, "", "App", false, ""}},
        {"extra data only for exactly -1", "/play:|x|App|1|,,|", {false, "x", "App", false, ""}},
        {"the skipped fields may hold anything but commas", "/play:||App||skip 1,skip|2,H|",
         {false, "", "App", false, "H"}},
        {"a host tag without its closing bar is empty", "/play:||App||,,HOST", {false, "", "App", false, ""}},
        {"with one comma missing the host tag is what follows the first", "/play:||App||a,HOST|",
         {false, "", "App", false, "HOST"}},
        {"the description may carry accelerator marks", "/play:||&Sales Ledger||,,|",
         {false, "", "&Sales Ledger", false, ""}},
        // Without ":" the command word is not taken; the leading bar gives the flags an empty
        // field, and the command word is read as the follow-up search.
        {"no colon", "/play|A|B|-1|,,H|", {false, "/play", "A", false, "H"}},
        {"the bare command word", "/play", {false, "", "", false, ""}},
        {"stops where the bars end", "/play:T|ZZ99", {true, "", "", false, ""}},
    };
    for (const auto& c : cases) {
        const PlayCommand p = ParsePlayCommand(c.command);
        EXPECT_EQ(p.FlagT, c.expected.FlagT) << c.name;
        EXPECT_EQ(p.FollowUpSearch, c.expected.FollowUpSearch) << c.name;
        EXPECT_EQ(p.AppDescription, c.expected.AppDescription) << c.name;
        EXPECT_EQ(p.ExtraData, c.expected.ExtraData) << c.name;
        EXPECT_EQ(p.HostTag, c.expected.HostTag) << c.name;
    }
}

// A case-sensitive test for /play at the very start of the text; what follows does not matter, so
// /playing counts, while a leading blank or capitals do not.
TEST(PlayCommand, OnlyACommandBeginningWithPlayIsOne) {
    EXPECT_TRUE(IsPlayCommand("/play:T|x|y|"));
    EXPECT_TRUE(IsPlayCommand("/playing"));
    EXPECT_FALSE(IsPlayCommand("/PLAY:T|x|y|"));
    EXPECT_FALSE(IsPlayCommand(" /play"));
    EXPECT_FALSE(IsPlayCommand("SW1A 1AA"));
}

}  // namespace
}  // namespace kestro
