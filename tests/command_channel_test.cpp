/*
 * Tests the command channel: ReadMailSlot takes at most one waiting message a call and appends it
 * to a text, ScanForCommand hands one command a tick to the activation callback, refusing what is
 * too long or holds control characters into the error log, and ExecuteCommand applies the same
 * rules to a DDE execute string. The fixture builds on FakeServices, opens a fake mail slot and
 * records each command handed on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/fake_services.h"
#include "platform/fake/fake_mail_slot.h"
#include "shell/command_channel.h"

namespace kestro {
namespace {

class CommandChannel : public ::testing::Test, protected FakeServices {
protected:
    CommandChannel() {
        state.InstallPath = "C:\\Kestro";
        slot.open = "\\\\.\\mailslot\\rurezuze\\slot1";
    }
    std::string ErrorLog() const { return files.Get("C:\\Kestro\\Error1.log"); }
    // The callback captures this and appends each command, so a test reads activated afterwards to
    // see what was handed on, in order.
    ActivateWithCommand Recorder() {
        return [this](const std::string& command) { activated.push_back(command); };
    }

    FakeMailSlot slot;
    std::vector<std::string> activated;
};

TEST_F(CommandChannel, ReadMailSlotTakesOneMessageACall) {
    struct Case {
        const char* name;
        bool open;
        std::vector<std::string> waiting;
        std::string before;
        std::size_t bytes;
        std::string after;
        std::size_t left;
    };
    // bytes is ReadMailSlot's return, the message's length even when a first byte 0 leaves the
    // text empty; left is how many messages stay queued.
    const std::vector<Case> cases = {
        {"no slot: nothing read, the text left alone", false, {"/play"}, "kept", 0, "kept", 1},
        {"nothing waiting", true, {}, "kept", 0, "kept", 0},
        {"a message is appended to the text", true, {"/play:|ZZ99|"}, "x", 12, "x/play:|ZZ99|", 0},
        {"only the first of two messages", true, {"one", "two"}, "", 3, "one", 1},
        {"bytes are ANSI characters", true, {std::string("\xA3" "5", 2)}, "", 2, "\xC2\xA3" "5", 0},
        {"a first byte 0 empties the text", true, {std::string("\0abc", 4)}, "kept", 4, "", 0},
        {"a single byte 0", true, {std::string(1, '\0')}, "kept", 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMailSlot s;
        // A slot without an open name reads nothing and leaves its messages queued.
        if (c.open) s.open = "slot";
        s.waiting.assign(c.waiting.begin(), c.waiting.end());
        std::string text = c.before;
        EXPECT_EQ(ReadMailSlot(s, text), c.bytes);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(s.waiting.size(), c.left);
    }
}

TEST_F(CommandChannel, EachTickActivatesTheWindowWithOneCommandInTheOrderWritten) {
    slot.waiting = {"/play:|ZZ99|First|", "/play:|ZZ99|Second|", "/play:|ZZ99|Third|"};
    // Four ticks for three messages: one activation a tick, and the fourth tick finds nothing to
    // add.
    for (int tick = 0; tick < 4; ++tick) {
        ScanForCommand(services, slot, Recorder());
        EXPECT_EQ(activated.size(), std::min(tick + 1, 3));
    }
    EXPECT_EQ(activated, (std::vector<std::string>{"/play:|ZZ99|First|", "/play:|ZZ99|Second|", "/play:|ZZ99|Third|"}));
    EXPECT_EQ(state.CurrentStep, "ScanForCommand : Initialisation");
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(CommandChannel, WhatIsNoCommandChangesNothing) {
    struct Case {
        const char* name;
        std::string message;
        const char* logged;  // in the error log; nullptr for nothing
    };
    // 64 KiB is over the 4096-byte limit the log names; a line end inside a message counts as a
    // control character, while a trailing one is dropped.
    const std::vector<Case> cases = {
        {"a message of one byte 0", std::string(1, '\0'), nullptr},
        {"a message starting with byte 0", std::string("\0/play", 6), nullptr},
        {"only a line end", "\r\n", nullptr},
        {"longer than any command", std::string(64 * 1024, 'A'), "65536 bytes, longer than 4096"},
        {"binary data", std::string("\x01\x18\r/play\xff\x00zz", 11), "it holds control characters"},
        {"a line end inside", "/play:|ZZ99|\r\nformat c:", "it holds control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error log is emptied before each case so the check sees only this case's entry.
        files.Put("C:\\Kestro\\Error1.log", "");
        slot.waiting = {c.message};
        ScanForCommand(services, slot, Recorder());
        EXPECT_TRUE(activated.empty());
        EXPECT_TRUE(slot.waiting.empty());
        if (c.logged == nullptr) {
            EXPECT_EQ(ErrorLog(), "");
        } else {
            EXPECT_NE(ErrorLog().find(c.logged), std::string::npos) << ErrorLog();
        }
    }
}

TEST_F(CommandChannel, ATrailingLineEndOfAScriptIsDropped) {
    slot.waiting = {"/play:|ZZ99|Caller|\r\n"};
    ScanForCommand(services, slot, Recorder());
    EXPECT_EQ(activated, std::vector<std::string>{"/play:|ZZ99|Caller|"});
}

TEST_F(CommandChannel, ADdeExecuteIsTakenAsAMailSlotMessage) {
    ExecuteCommand(services, "/play:|ZZ99|Caller|", Recorder());
    // 5000 bytes is over the limit, refused and logged with (DDE); the empty string activates
    // nothing.
    ExecuteCommand(services, std::string(5000, 'A'), Recorder());
    ExecuteCommand(services, "", Recorder());
    EXPECT_EQ(activated, std::vector<std::string>{"/play:|ZZ99|Caller|"});
    EXPECT_NE(ErrorLog().find("Command refused (DDE): 5000 bytes"), std::string::npos) << ErrorLog();
}

}  // namespace
}  // namespace kestro
