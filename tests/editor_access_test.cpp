// The definitions editor's access prompt: where the password is read from, the first password, the
// three tries, and that no typed password stays in the state or reaches the registry in the clear.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "platform/fake/fake_password_hasher.h"
#include "platform/fake/fake_registry.h"
#include "shell/editor_access.h"

namespace kestro {
namespace {

using Mode = EditorAccessMode;
using Outcome = EditorAccessOutcome;
using Source = EditorPasswordSource;

// One press in the prompt: cancel selects PressCancel, otherwise PressOk is given the password and
// the confirmation box's text.
struct Step {
    bool cancel = false;
    std::string password;
    std::string confirmation;
};
// An OK press. The confirmation defaults to empty, which is what the AskPassword cases pass,
// because the confirm box is expected to show only in SetFirstPassword.
Step Ok(const std::string& password, const std::string& confirmation = "") { return {false, password, confirmation}; }
const Step kCancel{true, "", ""};

// What the registry holds before the prompt opens.
struct Setting {
    std::optional<std::string> password;  // hashed into the value
    std::optional<std::string> raw;       // or this text as it stands
    bool number = false;                  // or a DWORD
};

// The value the fake hasher makes from the password, so the prompt can check typed text against it
// with the same hasher.
Setting Hashed(const std::string& password) { return {password, std::nullopt, false}; }
// Text written unchanged. The cases expect a blank one to count as no password, and a plain word
// or text that is not a hash from this hasher to make the setting unreadable.
Setting Raw(const std::string& text) { return {std::nullopt, text, false}; }
// A DWORD under the password's value name, which the cases expect to make the setting unreadable.
Setting Number() { return {std::nullopt, std::nullopt, true}; }
// No value is written under that root.
const Setting kNone{std::nullopt, std::nullopt, false};

// Writes each field that is set, in this order, under the given root. Every helper sets at most
// one, so nothing here is overwritten.
void Store(FakeRegistry& registry, FakePasswordHasher& hasher, RegRoot root, const Setting& s) {
    if (s.password) registry.WriteString(root, kQuorvelKey, kEditorPasswordValue, hasher.Hash(*s.password), false);
    if (s.raw) registry.WriteString(root, kQuorvelKey, kEditorPasswordValue, *s.raw, false);
    if (s.number) registry.WriteNumber(root, kQuorvelKey, kEditorPasswordValue, 1);
}

// The value as text, with "" as the fallback when nothing is stored, so the checks below can
// search it and test it for emptiness.
std::string Stored(FakeRegistry& registry, RegRoot root) {
    return ReadRegValue(registry, root, kQuorvelKey, kEditorPasswordValue, "");
}

// Each case starts a fresh registry and hasher, opens the prompt, presses its steps in order and
// checks the state after the last one. A wrong password costs one of three tries: "two wrong, then
// right" goes 3, 2, 1 and is granted with 1 left.
TEST(EditorAccess, PromptFollowsTheSettingAndTheAnswers) {
    struct Case {
        const char* name;
        Setting machine;
        Setting user;
        std::vector<Step> steps;
        Mode mode;
        Outcome outcome;
        Source source;
        int triesLeft;
        std::string message;
        // Makes writes under LocalMachine fail, so a first password must go to the user's root
        // instead.
        bool machineDenied = false;
        // Makes the hasher's random bytes fail, which the cases expect to stop a first password
        // from being set.
        bool hashFails = false;
        // After a first password: the value that now verifies it, per root ("" = none written).
        const char* machineAfter = nullptr;
        // Both After strings are read only for SetFirstPassword cases, and each of those gives
        // them. The other cases leave them null, and the checks never touch them.
        const char* userAfter = nullptr;
    };
    // A user's password counts as a wrong try while the machine has one. In "does not open a
    // machine-protected editor", "mine" spends a try and "admin1" is then granted with 2 left.
    const Case cases[] = {
        {"machine password, right", Hashed("admin1"), kNone, {Ok("admin1")}, Mode::AskPassword, Outcome::Granted,
         Source::Machine, 3, ""},
        {"two wrong, then right", Hashed("admin1"), kNone, {Ok("x"), Ok("Admin1"), Ok("admin1")}, Mode::AskPassword,
         Outcome::Granted, Source::Machine, 1, ""},
        {"one wrong", Hashed("admin1"), kNone, {Ok("x")}, Mode::AskPassword, Outcome::Pending, Source::Machine, 2,
         "That is not the password. 2 tries left."},
        {"two wrong", Hashed("admin1"), kNone, {Ok("x"), Ok("y")}, Mode::AskPassword, Outcome::Pending, Source::Machine, 1,
         "That is not the password. 1 try left."},
        {"three wrong refuse", Hashed("admin1"), kNone, {Ok("x"), Ok("y"), Ok("z")}, Mode::AskPassword, Outcome::Refused,
         Source::Machine, 0, "That is not the password."},
        {"the right one after the refusal changes nothing", Hashed("admin1"), kNone,
         {Ok("x"), Ok("y"), Ok("z"), Ok("admin1")}, Mode::AskPassword, Outcome::Refused, Source::Machine, 0,
         "That is not the password."},
        {"an empty box costs no try", Hashed("admin1"), kNone, {Ok(""), Ok(""), Ok(""), Ok("")}, Mode::AskPassword,
         Outcome::Pending, Source::Machine, 3, "Type the password."},
        {"cancel abandons", Hashed("admin1"), kNone, {Ok("x"), kCancel}, Mode::AskPassword, Outcome::Abandoned,
         Source::Machine, 2, "That is not the password. 2 tries left."},
        {"cancel after access changes nothing", Hashed("admin1"), kNone, {Ok("admin1"), kCancel}, Mode::AskPassword,
         Outcome::Granted, Source::Machine, 3, ""},
        {"the user's password when the machine has none", kNone, Hashed("mine"), {Ok("mine")}, Mode::AskPassword,
         Outcome::Granted, Source::User, 3, ""},
        {"a blank machine value is none", Raw("  "), Hashed("mine"), {Ok("mine")},
         Mode::AskPassword, Outcome::Granted, Source::User, 3, ""},
        {"the user's password does not open a machine-protected editor", Hashed("admin1"), Hashed("mine"),
         {Ok("mine"), Ok("admin1")}, Mode::AskPassword, Outcome::Granted, Source::Machine, 2, ""},
        {"an unreadable machine value: no way round it through the user's",
         Raw("admin1"), Hashed("mine"), {Ok("mine"), Ok("admin1")}, Mode::SettingUnreadable,
         Outcome::Pending, Source::Machine, 3, ""},
        {"a number as the machine value is unreadable", Number(), Hashed("mine"), {kCancel},
         Mode::SettingUnreadable, Outcome::Abandoned, Source::Machine, 3, ""},
        {"an unreadable user value", kNone, Raw("pbkdf2-sha256$1$$"), {Ok("x")},
         Mode::SettingUnreadable, Outcome::Pending, Source::User, 3, ""},
        {"first password, saved for the machine", kNone, kNone, {Ok("new one", "new one")}, Mode::SetFirstPassword,
         Outcome::Granted, Source::Machine, 3, "", false, false, "new one", ""},
        {"first password, saved for the user when the machine's can't be written", kNone, kNone,
         {Ok("new one", "new one")}, Mode::SetFirstPassword, Outcome::Granted, Source::User, 3, "", true, false, "",
         "new one"},
        {"first password typed differently", kNone, kNone, {Ok("new one", "new on")}, Mode::SetFirstPassword,
         Outcome::Pending, Source::None, 3, "The two passwords differ: type the same password in both boxes.",
         false, false, "", ""},
        {"first password empty", kNone, kNone, {Ok("", "")}, Mode::SetFirstPassword, Outcome::Pending, Source::None, 3,
         "Type a password (blanks alone are none).", false, false, "", ""},
        {"first password of blanks", kNone, kNone, {Ok("   ", "   ")}, Mode::SetFirstPassword, Outcome::Pending,
         Source::None, 3, "Type a password (blanks alone are none).", false, false, "", ""},
        {"first password, retyped after a difference", kNone, kNone, {Ok("new one", "new"), Ok("new one", "new one")},
         Mode::SetFirstPassword, Outcome::Granted, Source::Machine, 3, "", false, false, "new one", ""},
        {"first password when hashing fails", kNone, kNone, {Ok("new one", "new one")}, Mode::SetFirstPassword,
         Outcome::Pending, Source::None, 3,
         "The password could not be set: this computer's cryptography service did not answer.", false, true, "",
         ""},
        {"first password abandoned", kNone, kNone, {kCancel}, Mode::SetFirstPassword, Outcome::Abandoned, Source::None, 3,
         "", false, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRegistry registry;
        FakePasswordHasher hasher;
        // Both roots are written before machine writes are denied, so the setting itself lands
        // even in the case that denies them.
        Store(registry, hasher, RegRoot::LocalMachine, c.machine);
        Store(registry, hasher, RegRoot::CurrentUser, c.user);
        registry.DenyLocalMachineWrites(c.machineDenied);
        hasher.FailRandomBytes(c.hashFails);

        EditorAccess access(registry, hasher);
        // Open reads the setting. The state right after it depends only on the mode: the confirm
        // box shows only for a first password, OK is disabled only when the setting is unreadable,
        // and there is no message yet.
        access.Open();
        EXPECT_EQ(access.State().mode, c.mode);
        EXPECT_EQ(access.State().confirmShown, c.mode == Mode::SetFirstPassword);
        EXPECT_EQ(access.State().okEnabled, c.mode != Mode::SettingUnreadable);
        EXPECT_EQ(access.State().message, "");
        for (const Step& step : c.steps) {
            if (step.cancel) {
                access.PressCancel();
            } else {
                access.PressOk(step.password, step.confirmation);
            }
        }
        const EditorAccessState& s = access.State();
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(s.source, c.source);
        EXPECT_EQ(s.triesLeft, c.triesLeft);
        EXPECT_EQ(s.message, c.message);

        // Nothing typed stays in what the window renders, and a first password is not written as typed.
        for (const Step& step : c.steps) {
            // Short answers are skipped because they could occur in ordinary text by chance: "y"
            // is in "try", for example. Only passwords of three or more characters are searched
            // for.
            if (step.password.size() < 3) continue;
            for (const std::string* text : {&s.caption, &s.prompt, &s.passwordLabel, &s.confirmLabel, &s.message}) {
                EXPECT_EQ(text->find(step.password), std::string::npos) << *text;
            }
            // Stored values are checked for the typed text only where the prompt may write one,
            // that is, when a first password is set.
            if (c.mode != Mode::SetFirstPassword) continue;
            for (RegRoot root : {RegRoot::LocalMachine, RegRoot::CurrentUser}) {
                EXPECT_EQ(Stored(registry, root).find(step.password), std::string::npos);
            }
        }
        if (c.mode == Mode::SetFirstPassword) {
            const std::string machine = Stored(registry, RegRoot::LocalMachine);
            const std::string user = Stored(registry, RegRoot::CurrentUser);
            // Emptiness must match for each root. In "saved for the user when the machine's can't
            // be written", the machine value stays empty and the user's value verifies "new one".
            EXPECT_EQ(machine.empty(), std::string(c.machineAfter).empty()) << machine;
            EXPECT_EQ(user.empty(), std::string(c.userAfter).empty()) << user;
            if (*c.machineAfter) {
                EXPECT_TRUE(hasher.Verify(c.machineAfter, machine));
            }
            if (*c.userAfter) {
                EXPECT_TRUE(hasher.Verify(c.userAfter, user));
            }
        }
    }
}

// One EditorAccess object is opened several times, to show that Open rereads the registry and
// resets the tries instead of keeping the last prompt's state.
TEST(EditorAccess, OpeningAgainRereadsTheSettingWithEveryTry) {
    FakeRegistry registry;
    FakePasswordHasher hasher;
    EditorAccess access(registry, hasher);
    access.Open();
    // Neither root holds a value, so the first opening asks for a first password.
    ASSERT_EQ(access.State().mode, Mode::SetFirstPassword);
    access.PressOk("chosen", "chosen");
    ASSERT_EQ(access.State().outcome, Outcome::Granted);

    // The next opening asks for the password just set, and a refusal lasts one prompt only.
    access.Open();
    EXPECT_EQ(access.State().mode, Mode::AskPassword);
    EXPECT_EQ(access.State().outcome, Outcome::Pending);
    for (const char* wrong : {"a", "b", "c"}) access.PressOk(wrong, "");
    EXPECT_EQ(access.State().outcome, Outcome::Refused);
    access.Open();
    // After three wrong answers, the refusal clears on reopening: the tries go back to
    // kEditorPasswordTries and the message is empty.
    EXPECT_EQ(access.State().triesLeft, kEditorPasswordTries);
    EXPECT_EQ(access.State().message, "");
    access.PressOk("chosen", "");
    EXPECT_EQ(access.State().outcome, Outcome::Granted);

    // An administrator's password set later takes the place of the user's.
    registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, kEditorPasswordValue, hasher.Hash("admin"), false);
    access.Open();
    EXPECT_EQ(access.State().source, Source::Machine);
    access.PressOk("chosen", "");
    EXPECT_EQ(access.State().outcome, Outcome::Pending);
    access.PressOk("admin", "");
    EXPECT_EQ(access.State().outcome, Outcome::Granted);
}

}  // namespace
}  // namespace kestro
