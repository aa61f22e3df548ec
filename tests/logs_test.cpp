/*
 * Checks the exact text that the log writers put into a fake file system. Each entry is one
 * tab-separated line ending in CRLF, opened by the date, a 20-character title, the machine, the
 * user and, for error entries, the current step. The tests pin column counts through the number of
 * tabs and follow the rotation of a first file that exceeds kLogMaxBytes. They also cover data
 * logs, which carry no date and never rotate, and the on/off switches read from flag files.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/logs.h"
#include "common/stopwatch.h"
#include "fixtures/fake_services.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"

namespace kestro {
namespace {

const std::string kDir = "C:\\Kestro";

// Counting tabs checks the column count without depending on field contents.
long Tabs(const std::string& line) { return static_cast<long>(std::count(line.begin(), line.end(), '\t')); }

// Inheriting FakeServices gives each test direct access to state, files, clock and the services
// bundle built over them.
class LogsTest : public ::testing::Test, protected FakeServices {
protected:
    LogsTest() {
        state.InstallPath = kDir;
        // The step is written as-is, trailing space included, as its own column of error entries.
        state.CurrentStep = "SelectAddress : 1 ";
    }
    std::string Log(const std::string& name) { return files.Get(kDir + "\\" + name); }

};

TEST_F(LogsTest, ErrorEntryWithMessageHasTwelveTabs) {
    WriteErrorLog(services, "Find Our Server Timed out");
    const std::string line = Log("Error1.log");
    // Five leading columns, the "Message:" label, the message and six empty extra fields give
    // twelve tabs.
    EXPECT_EQ(line,
              "12/12/2026 09:30:15\tDesktop Kestro Postc\tOFFICE-PC\tjsmith\tSelectAddress : 1 \t"
              "Message:\tFind Our Server Timed out\t\t\t\t\t\t\r\n");
    EXPECT_EQ(Tabs(line), 12);
}

TEST_F(LogsTest, ErrorEntryWithoutMessageRecordsThePendingErrorAndLeavesIt) {
    state.Error = {53, "File not found"};
    WriteErrorLog(services, "", "a", "b", "c", "d", "e", "f");
    const std::string line = Log("Error1.log");
    EXPECT_EQ(line,
              "12/12/2026 09:30:15\tDesktop Kestro Postc\tOFFICE-PC\tjsmith\tSelectAddress : 1 \t"
              "Error:\t53\tFile not found'\ta\tb\tc\td\te\tf\r\n");
    EXPECT_EQ(Tabs(line), 13);
    // Writing the entry records the pending error without clearing it.
    EXPECT_EQ(state.Error.number, 53);
    EXPECT_EQ(state.Error.description, "File not found");
}

TEST_F(LogsTest, NamedLogEntryHasFourteenTabsAndNoStep) {
    WriteLog(services, "debugLog", "SelectAddress:step12 get from server", "SW1A 1AA");
    const std::string line = Log("debugLog1.log");
    EXPECT_EQ(line,
              "12/12/2026 09:30:15\tDesktop Kestro Postc\tOFFICE-PC\tjsmith\t"
              "SelectAddress:step12 get from server\tSW1A 1AA\t\t\t\t\t\t\t\t\t\r\n");
    EXPECT_EQ(Tabs(line), 14);

    WriteActivityLog(services, "Account Opened", "12345");
    EXPECT_EQ(Tabs(Log("Activity1.log")), 14);
    EXPECT_NE(Log("Activity1.log").find("\tAccount Opened\t12345\t"), std::string::npos);
}

TEST_F(LogsTest, DataLogLineHasNoDateAndIsNeverRotated) {
    files.Put(kDir + "\\SendFlg.log", std::string(kLogMaxBytes + 10, 'x'));
    WriteDataLog(services, "SendFlg", " sent \r\n", "1", "2");
    const std::string data = Log("SendFlg.log");
    // The old content is left untouched and over the limit. The new line follows it with blanks
    // and the line end trimmed from the message, then two extras and four empty fields.
    EXPECT_EQ(data.substr(kLogMaxBytes + 10), "sent\t1\t2\t\t\t\t\r\n");
    EXPECT_FALSE(files.Exists(kDir + "\\SendFlg2.log"));
}

TEST_F(LogsTest, EveryEntryStaysOneLineWithItsColumns) {
    // The message is cleaned; the extras and a system error description keep their text but
    // can no longer split the line or add a column.
    WriteErrorLog(services, "  \r\n  \r\n");
    state.Error = {5, "Access is denied.\r\n"};
    // Line breaks in extras become ", " and a tab becomes a space, so the text is kept but cannot
    // add lines or columns.
    WriteErrorLog(services, "", "two\r\nlines", "a\tb");
    WriteLog(services, "debugLog", "first\r\nsecond\r\n", "x\ny");

    const std::string errors = Log("Error1.log");
    const size_t firstEnd = errors.find("\r\n");
    const std::string first = errors.substr(0, firstEnd + 2);
    const std::string second = errors.substr(firstEnd + 2);
    EXPECT_NE(first.find("\tMessage:\t\t"), std::string::npos);  // blanks and line ends: an empty field
    EXPECT_EQ(Tabs(first), 12);
    EXPECT_NE(second.find("\tError:\t5\tAccess is denied.'\ttwo, lines\ta b\t"), std::string::npos);
    EXPECT_EQ(Tabs(second), 13);
    // The only CRLF in the second entry is its terminator, so the trailing CRLF of the description
    // was removed.
    EXPECT_EQ(second.find("\r\n"), second.size() - 2);

    const std::string debug = Log("debugLog1.log");
    EXPECT_NE(debug.find("\tfirst, second\tx y\t"), std::string::npos);
    EXPECT_EQ(Tabs(debug), 14);
}

TEST_F(LogsTest, TitleIsCutOrFilledToTwentyCharacters) {
    // A six-character title is padded with spaces to 20; a longer one is cut to its first 20
    // characters.
    state.ProgramTitle = "Kestro";
    WriteLog(services, "t", "m");
    state.ProgramTitle = "Kestro Postcode Lookup for Offices";
    WriteLog(services, "t", "m");
    const std::string log = Log("t1.log");
    EXPECT_NE(log.find("\tKestro              \t"), std::string::npos);
    EXPECT_NE(log.find("\tKestro Postcode Look\t"), std::string::npos);
}

TEST_F(LogsTest, LogThatCannotBeWrittenIsSkippedSilently) {
    state.Error = {91, "Object variable not set"};
    // With every write failing, nothing is created, no failure escapes the writers, and the
    // pending error stays as it was.
    files.FailWrites(true);
    WriteErrorLog(services, "");
    WriteLog(services, "Activity", "x");
    WriteDataLog(services, "SendFlg", "x");
    EXPECT_TRUE(files.All().empty());
    EXPECT_EQ(state.Error.number, 91);
    EXPECT_EQ(state.Error.description, "Object variable not set");
}

TEST_F(LogsTest, FullLogMovesToTheNextGenerationBeforeTheEntry) {
    const std::string big(kLogMaxBytes + 1, 'o');
    files.Put(kDir + "\\Error1.log", big);
    files.Put(kDir + "\\Error2.log", "gen2");
    files.Put(kDir + "\\Error4.log", "gen4");
    files.Put(kDir + "\\Error5.log", "gen5");
    WriteErrorLog(services, "new entry");
    // Error1 (over the limit) becomes Error2 and Error2 becomes Error3. With no Error3 nothing
    // lands in 4, and the old Error4 moves to 5, overwriting the old fifth. The new entry starts a
    // fresh Error1.
    EXPECT_EQ(Tabs(Log("Error1.log")), 12);
    EXPECT_NE(Log("Error1.log").find("new entry"), std::string::npos);
    EXPECT_EQ(Log("Error2.log"), big);
    EXPECT_EQ(Log("Error3.log"), "gen2");
    EXPECT_FALSE(files.Exists(kDir + "\\Error4.log"));  // gen3 did not exist, so nothing moved into 4
    EXPECT_EQ(Log("Error5.log"), "gen4");               // the old fifth generation is lost
    EXPECT_FALSE(files.Exists(kDir + "\\Temp.log"));
}

TEST_F(LogsTest, LogOfExactlyTheLimitOrUnsizableIsAppendedNotRotated) {
    // Exactly kLogMaxBytes is not over the limit, so it is appended to.
    files.Put(kDir + "\\Error1.log", std::string(kLogMaxBytes, 'o'));
    WriteErrorLog(services, "at the limit");
    EXPECT_FALSE(files.Exists(kDir + "\\Error2.log"));

    files.Put(kDir + "\\Activity1.log", std::string(kLogMaxBytes + 5, 'o'));
    // When the size cannot be read, the file is appended to rather than rotated.
    files.MakeUnsizable(kDir + "\\Activity1.log");
    WriteActivityLog(services, "still appended");
    EXPECT_FALSE(files.Exists(kDir + "\\Activity2.log"));
    EXPECT_NE(Log("Activity1.log").find("still appended"), std::string::npos);
}

TEST_F(LogsTest, DebugAndStopWatchLogsFollowTheirSwitches) {
    WriteDebugLog(services, "SelectAddress:step1");
    StartStopWatch(services);
    clock.Advance(1.5);
    WriteStopWatchLog(services, "Select Address");
    // Both switches start off, so neither the debug entry nor the stopwatch entry creates a file.
    EXPECT_TRUE(files.All().empty());

    state.DebugLogOn = state.StopwatchOn = true;
    WriteDebugLog(services, "SelectAddress:step31 GOLDMINE_DDE", "Acme Ltd");
    WriteStopWatchLog(services, "Select Address");
    EXPECT_NE(Log("debugLog1.log").find("\tSelectAddress:step31 GOLDMINE_DDE\tAcme Ltd\t"),
              std::string::npos);
    // The elapsed time since StartStopWatch, 1.5 seconds, sits in the column after the user.
    EXPECT_NE(Log("StopWatch1.log").find("\tjsmith\t1.5\tSelect Address\t"), std::string::npos);
}

TEST_F(LogsTest, LogSwitchesNeedMarkersOfAtLeastOneByte) {
    // An empty flag file does not count, while a one-byte file turns its switch on.
    files.Put(kDir + "\\debugLog.flg", "");
    files.Put(kDir + "\\StopwatchON.flg", "1");
    ReadLogSwitches(state, files);
    EXPECT_FALSE(state.DebugLogOn);
    EXPECT_TRUE(state.StopwatchOn);
    files.Put(kDir + "\\debugLog.flg", "x");
    ReadLogSwitches(state, files);
    EXPECT_TRUE(state.DebugLogOn);
}

TEST(LogDateText, IsDayFirstWithTwoDigitFields) {
    // Day, then month, then a four-digit year, with every other field padded to two digits.
    EXPECT_EQ(LogDateText({2026, 12, 12, 9, 30, 15}), "12/12/2026 09:30:15");
    EXPECT_EQ(LogDateText({2027, 1, 3, 23, 5, 0}), "03/01/2027 23:05:00");
}

}  // namespace
}  // namespace kestro
