// Starting at sign-in: the user's Run value and the recorded choice, over the fake registry.
#include "shell/sign_in_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/settings.h"
#include "platform/fake/fake_registry.h"

namespace kestro {
namespace {

// kCommandLine quotes kExe, whose path holds spaces, and adds NOSPLASH.
const std::string kExe = "C:\\Program Files\\Kestro\\KestroLookup30100.exe";
const std::string kCommandLine = "\"C:\\Program Files\\Kestro\\KestroLookup30100.exe\" NOSPLASH";

// Gives the text of this program's Run value, or nullopt when there is none.
std::optional<std::string> RunValue(FakeRegistry& registry) {
    const auto value = registry.Read(RegRoot::CurrentUser, kRunKey, kRunValueName);
    if (!value) return std::nullopt;
    return value->text;
}

// Gives the recorded choice, or "" when none has been saved yet.
std::string Choice(FakeRegistry& registry) { return GetSetting(registry, "Options", "StartAtSignIn", ""); }

TEST(SignInCommandLine, QuotesThePathAndAsksForNoSplash) { EXPECT_EQ(SignInCommandLine(kExe), kCommandLine); }

TEST(ApplyStartAtSignInChoice, AFreshInstallationStartsAtSignInAndAChoiceMadeStays) {
    struct Case {
        const char* name;
        std::string choice;                   // recorded before; empty: none
        std::optional<std::string> runValue;  // present before
        std::optional<std::string> expected;  // the Run value afterwards
        std::string expectedChoice;
    };
    const std::string oldLine = "\"C:\\Program Files\\Kestro\\KestroLookup30009.exe\" NOSPLASH";
    // With no choice recorded, the value is written for the running executable and "1" is
    // recorded. A recorded "1" replaces an existing value but does not recreate a removed one. A
    // "0" writes nothing.
    const std::vector<Case> cases = {
        {"no choice yet: on, and recorded", "", std::nullopt, kCommandLine, "1"},
        {"no choice yet over a value left behind: the running executable", "", oldLine, kCommandLine, "1"},
        {"turned off: stays off", "0", std::nullopt, std::nullopt, "0"},
        {"on: an upgrade's executable takes the value over", "1", oldLine, kCommandLine, "1"},
        {"on, but removed by another tool: stays removed", "1", std::nullopt, std::nullopt, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRegistry registry;
        // An empty choice in the table means nothing is saved before the call.
        if (!c.choice.empty()) SaveSetting(registry, "Options", "StartAtSignIn", c.choice);
        if (c.runValue) registry.WriteString(RegRoot::CurrentUser, kRunKey, kRunValueName, *c.runValue, false);
        ApplyStartAtSignInChoice(registry, kExe);
        EXPECT_EQ(RunValue(registry), c.expected);
        EXPECT_EQ(Choice(registry), c.expectedChoice);
        // StartsAtSignIn is true exactly when the Run value exists afterwards.
        EXPECT_EQ(StartsAtSignIn(registry), c.expected.has_value());
    }
}

TEST(SetStartAtSignIn, OffRemovesTheValueAndOnWritesItBack) {
    FakeRegistry registry;
    // Another program's entry under the same Run key, to show that turning this one off touches
    // only its own value.
    registry.WriteString(RegRoot::CurrentUser, kRunKey, "Other Program", "other.exe", false);
    // With no choice yet, this writes the Run value and records "1" before the user turns it off.
    ApplyStartAtSignInChoice(registry, kExe);

    EXPECT_TRUE(SetStartAtSignIn(registry, false, kExe));
    EXPECT_FALSE(StartsAtSignIn(registry));
    EXPECT_EQ(Choice(registry), "0");
    EXPECT_TRUE(registry.Read(RegRoot::CurrentUser, kRunKey, "Other Program")) << "another program's value stays";
    // A recorded "0" survives the next start even though the Run value is now absent.
    ApplyStartAtSignInChoice(registry, kExe);  // the next start keeps the user's choice
    EXPECT_FALSE(StartsAtSignIn(registry));

    // Turning it back on writes the full quoted command line again and records "1".
    EXPECT_TRUE(SetStartAtSignIn(registry, true, kExe));
    EXPECT_EQ(RunValue(registry), kCommandLine);
    EXPECT_EQ(Choice(registry), "1");
}

}  // namespace
}  // namespace kestro
