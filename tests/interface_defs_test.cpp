/*
 * Tests InterfaceDefClass, a table of window definitions. Its slots 0 to 19 come from
 * UserDefinitions.xml, and slots 20 to 1000 take the records of Definitions.xml's DefData in file
 * order. The fixture supplies fake files, clock and state through FakeServices, and Init reads
 * both files before the getters show them. Init can take a downloader, which it calls when
 * Definitions.xml is missing or refused; refused downloaded files are set aside, while doubtful
 * user records only bring warnings. Further tests cover saving, damaged files, the condition
 * editor's lists, uploading a marked slot and playing a definition.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "interfacing/interface_defs.h"
#include "interfacing/playback_recorder.h"
#include "fixtures/fake_services.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"

namespace kestro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char* const kUserPath = "C:\\Kestro\\UserDefinitions.xml";
const char* const kDefsPath = "C:\\Kestro\\Definitions.xml";

// One record line as both files hold it: ID, Desc, WindowDef and def elements, then CRLF.
std::string Record(const std::string& id, const std::string& desc, const std::string& windowDef,
                   const std::string& def) {
    return "<ID>" + id + "</ID><Desc>" + desc + "</Desc><WindowDef>" + windowDef + "</WindowDef><def>" + def +
           "</def>\r\n";
}

// Adds the version, LastUpdated and DefData wrapping of Definitions.xml; the version is read back
// as a double, so "1.25" gives 1.25.
std::string DefinitionsFile(const std::string& records, const std::string& version = "1.25") {
    return "<DefinitionsVersion>" + version +
           "</DefinitionsVersion>\r\n<LastUpdated>01/02/2026</LastUpdated>\r\n"
           "<DefData>\r\n" +
           records + "</DefData>\r\n";
}

// Base classes are built before members, so services exists when defs is made. InstallPath is set
// only afterwards, in the constructor body, so defs must read the path when it is used, not when
// it is built.
class InterfaceDefs : public ::testing::Test, protected FakeServices {
protected:
    InterfaceDefs() { state.InstallPath = "C:\\Kestro"; }

    std::string ErrorLog() const { return files.Get("C:\\Kestro\\Error1.log"); }

    InterfaceDefClass defs{services};
};

// With no user file, each user slot has its index as ID and the description "User Defined N", with
// N one above the index, so slot 4 reads "User Defined 5". Every getter gives "" outside the slots
// (at -1 and 1001), and for slot 20 when DefData is empty.
TEST_F(InterfaceDefs, WithoutUserFileTheUserSlotsAreEmptyAndNamed) {
    files.Put(kDefsPath, DefinitionsFile(""));
    defs.Init();
    EXPECT_EQ(defs.GetDecription(4), "User Defined 5");
    EXPECT_EQ(defs.GetID(4), "4");
    EXPECT_EQ(defs.GetDecription(19), "User Defined 20");
    EXPECT_EQ(defs.GetDef(4), "");
    EXPECT_EQ(defs.GetWindowDef(4), "");
    EXPECT_EQ(defs.GetDecription(20), "");
    EXPECT_EQ(defs.GetDecription(-1), "");
    EXPECT_EQ(defs.GetDef(1001), "");
}

// Downloaded records fill from slot 20 in file order whatever their IDs: 101 at 20, 102 at 21, and
// 22 empty. A clean load sets DefinitionsLoaded, keeps LastUpdated as text and logs nothing.
TEST_F(InterfaceDefs, InitLoadsUserSlotsAndDownloadedDefinitionsFromSlotTwenty) {
    files.Put(kUserPath, "<LastUpdated>x</LastUpdated>\r\n" +
                             Record("0", "My CRM", "+MYCRM", "Main,,1,,,,,") +
                             Record("1", "Mail", "=MAIL,CW_MC=To", "Mail,,3,,,,,"));
    files.Put(kDefsPath, DefinitionsFile(Record("101", "Notepad", "+NOTEPAD", "Notepad,,30,,,,,") +
                                         Record("102", "Word", "+WORD", "Word,,20,,,,,")));
    defs.Init();
    EXPECT_EQ(defs.GetDecription(0), "My CRM");
    EXPECT_EQ(defs.GetWindowDef(1), "=MAIL,CW_MC=To");
    EXPECT_EQ(defs.GetDef(1), "Mail,,3,,,,,");
    EXPECT_EQ(defs.GetDecription(2), "User Defined 3");  // slots the file doesn't fill stay empty user slots
    EXPECT_EQ(defs.GetID(20), "101");
    EXPECT_EQ(defs.GetDef(21), "Word,,20,,,,,");
    EXPECT_EQ(defs.GetDef(22), "");
    EXPECT_DOUBLE_EQ(defs.DefinitionsVersion, 1.25);
    EXPECT_EQ(defs.LastUpdated, "01/02/2026");
    EXPECT_TRUE(defs.DefinitionsLoaded);
    EXPECT_EQ(ErrorLog(), "");
}

// A user definition that a download like it would have refused is still used; the error log says
// what it could do.
TEST_F(InterfaceDefs, UserDefinitionsThatReachBeyondTheirApplicationAreUsedAndLogged) {
    // Three user records: one whose window definition names no application, one whose keys press
    // Alt+F4, and one with ^a{del}, a key string that the refused-file test below refuses in a
    // downloaded file. The first two load unchanged with a warning each; the third brings none.
    files.Put(kUserPath, "<LastUpdated>x</LastUpdated>\r\n" +
                             Record("0", "Anywhere", ">APP,FC_MC= ,FC_NOT_MC=THERE", "A,,20,,,,,,,,,,1,LINE1,{enter},") +
                             Record("1", "Closer", "+MYCRM", "C,,20,,,,,,,,,,1,LINE1,%{F4},") +
                             Record("2", "Mail", "=MAIL,CW_MC=To", "Mail,,20,^a{del},,,,,,,,,1,LINE1,{tab},"));
    files.Put(kDefsPath, DefinitionsFile(""));
    defs.Init();
    EXPECT_EQ(defs.GetWindowDef(0), ">APP,FC_MC= ,FC_NOT_MC=THERE");
    EXPECT_EQ(defs.GetDef(1), "C,,20,,,,,,,,,,1,LINE1,%{F4},");
    const std::string log = ErrorLog();
    EXPECT_THAT(log, HasSubstr("Warning: user definition 0 (Anywhere), used as it stands: its window definition "
                               "\">APP,FC_MC= ,FC_NOT_MC=THERE\" holds, its FC_NOT_MC= conditions apart, for a window "
                               "that names no application"));
    EXPECT_THAT(log, HasSubstr("Warning: user definition 1 (Closer), used as it stands: its key string \"%{F4}\" "
                               "presses Alt+F4, which would close the application"));
    EXPECT_THAT(log, Not(HasSubstr("(Mail)")));
}

TEST_F(InterfaceDefs, UserFileWithMoreThanTwentyRecordsKeepsTheDownloadedRangeForDownloads) {
    // Of twenty-five user records, only the first 20 take user slots. Records 20 to 24 don't spill
    // into slots 20 to 24, which stay with the downloaded file.
    std::string user = "<LastUpdated>x</LastUpdated>\r\n";
    for (int i = 0; i < 25; ++i) user += Record(std::to_string(i), "U" + std::to_string(i), "+U", "u,,1");
    files.Put(kUserPath, user);
    files.Put(kDefsPath, DefinitionsFile(Record("500", "Downloaded", "+DOWNLOADED", "d,,30")));
    defs.Init();
    EXPECT_EQ(defs.GetDecription(19), "U19");
    EXPECT_EQ(defs.GetDecription(20), "Downloaded");
    for (int i = 21; i < 25; ++i) EXPECT_EQ(defs.GetDef(i), "") << i;
}

TEST_F(InterfaceDefs, SaveUserDefinedWritesTheLastUpdatedLineAndTwentyRecordsAtomically) {
    files.Put(kDefsPath, DefinitionsFile(""));
    defs.Init();
    // SaveDefinitions fills slot 3 in memory. SaveUserDefined then writes the fake clock's time as
    // LastUpdated and all 20 slots, defaults included, each on its own CRLF-ended line.
    ASSERT_TRUE(defs.SaveDefinitions(3, "Sage", "+SAGE,FC_TEXT=Address", "Sage,,30,,,,,,,,,,1,LINE1,{tab},"));
    ASSERT_TRUE(defs.SaveUserDefined());
    const std::string text = files.Get(kUserPath);
    std::vector<std::string> lines;
    // Only text ended by CRLF is collected, so the line count alone would not catch trailing text
    // without a line end.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(text.size(), text.find_last_of('\n') + 1);  // nothing after the last line end
    EXPECT_EQ(lines[0], "<LastUpdated>12/12/2026 09:30:15</LastUpdated>");
    EXPECT_EQ(lines[1], "<ID>0</ID><Desc>User Defined 1</Desc><WindowDef></WindowDef><def></def>");
    EXPECT_EQ(lines[4],
              "<ID>3</ID><Desc>Sage</Desc><WindowDef>+SAGE,FC_TEXT=Address</WindowDef>"
              "<def>Sage,,30,,,,,,,,,,1,LINE1,{tab},</def>");

    // What was written loads back.
    InterfaceDefClass again(services);
    again.Init();
    EXPECT_EQ(again.GetWindowDef(3), "+SAGE,FC_TEXT=Address");
    EXPECT_EQ(again.GetDecription(5), "User Defined 6");

    // A failing write leaves the old file and says so.
    files.FailWrites(true);
    // With writes failing, SaveUserDefined returns false and the file from the earlier save stays
    // as it was.
    EXPECT_FALSE(defs.SaveUserDefined());
    EXPECT_EQ(files.Get(kUserPath), text);
}

TEST_F(InterfaceDefs, SaveReplacesTheDefinitionsFileAndDeleteRemovesTheUserFile) {
    // Save replaces Definitions.xml with the given text; after Init, the record with ID 7 sits at
    // slot 20 and version "2" reads as 2.0.
    ASSERT_TRUE(defs.Save(DefinitionsFile(Record("7", "New", "+NEW", "n,,30"), "2")));
    defs.Init();
    EXPECT_EQ(defs.GetDecription(20), "New");
    EXPECT_DOUBLE_EQ(defs.DefinitionsVersion, 2.0);

    files.Put(kUserPath, Record("0", "Mine", "+MINE", "m,,1"));
    defs.DeleteUserDefinedSettings();
    EXPECT_FALSE(files.Exists(kUserPath));
    defs.DeleteUserDefinedSettings();  // nothing to delete is no error
}

TEST_F(InterfaceDefs, MissingDefinitionsAreDownloadedAndTheDownloadIsBounded) {
    // The server provides the file at the first request.
    int calls = 0;
    // With Definitions.xml missing, Init calls the downloader once, reads the file it put there
    // and logs that it fetched it.
    defs.Init([&] {
        ++calls;
        files.Put(kDefsPath, DefinitionsFile(Record("1", "Fetched", "+FETCHED", "f,,30")));
        return true;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(defs.GetDecription(20), "Fetched");
    EXPECT_THAT(ErrorLog(), HasSubstr("Cannot find C:\\Kestro\\Definitions.xml so got from web server!"));
}

TEST_F(InterfaceDefs, ARefusedFileOnDiskIsSetAsideAndDownloadedAgain) {
    const char* const refusedPath = "C:\\Kestro\\Definitions.refused.xml";
    const std::string hostile =
        DefinitionsFile(Record("9999", "Any", ">APP", "Any,,20,,,,,,,,,,1,LINE1,echo x{enter},"), "7.5");
    files.Put(kDefsPath, hostile);
    files.Put(refusedPath, "an older refused set");
    int calls = 0;
    // Init copies the refused file to Definitions.refused.xml over the older copy, then calls the
    // downloader. The downloader's Save writes a new file, which Init loads, taking version 7.6;
    // the log gives the window definition as the reason for the refusal.
    defs.Init([&] {
        ++calls;
        return defs.Save(DefinitionsFile(Record("101", "Notepad", "+NOTEPAD", "Notepad,,20,,,,,"), "7.6"));
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(files.Get(refusedPath), hostile);
    EXPECT_TRUE(defs.DefinitionsLoaded);
    EXPECT_EQ(defs.GetDecription(20), "Notepad");
    EXPECT_DOUBLE_EQ(defs.DefinitionsVersion, 7.6);
    EXPECT_THAT(ErrorLog(), HasSubstr("Definitions.xml refused and set aside as Definitions.refused.xml: definition "
                                      "9999 (Any): its window definition \">APP\" holds for a window"));
    EXPECT_THAT(ErrorLog(), HasSubstr("Cannot find C:\\Kestro\\Definitions.xml so got from web server!"));

    // The next start loads the accepted set and still knows the refused version.
    InterfaceDefClass next(services);
    // A later Init loads the accepted file and reads the refused copy's version, 7.5, into
    // RefusedDefinitionsVersion.
    next.Init();
    EXPECT_EQ(next.GetDecription(20), "Notepad");
    EXPECT_DOUBLE_EQ(next.RefusedDefinitionsVersion, 7.5);
}

TEST_F(InterfaceDefs, ARefusedFileThatCannotBeSetAsideIsNotLoaded) {
    // With writes failing, the refused file can't be copied aside, so it stays on disk unloaded:
    // slot 20 is empty, DefinitionsLoaded is false and DefinitionsRefusedProblem holds the reason.
    // No downloader is given, so nothing replaces the file.
    const std::string hostile = DefinitionsFile(Record("9999", "Any", "+MYCRM", "Any,,20,^a{del},,,,,,,,,1,LINE1,,"));
    files.Put(kDefsPath, hostile);
    files.FailWrites(true);
    defs.Init();
    EXPECT_FALSE(defs.DefinitionsLoaded);
    EXPECT_EQ(defs.GetDef(20), "");
    EXPECT_EQ(defs.DefinitionsRefusedProblem, "definition 9999 (Any): its key string \"^a{del}\" presses Ctrl+A");
    EXPECT_EQ(files.Get(kDefsPath), hostile);
}

TEST_F(InterfaceDefs, UnreachableServerIsAskedOnceAndStartUpCarriesOnWithUserDefinitions) {
    files.Put(kUserPath, Record("0", "Mine", "+MINE", "m,,1"));
    int calls = 0;
    // A downloader that fails is not retried; Init still loads the user file and logs that only
    // user definitions are in use.
    defs.Init([&] {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(defs.DefinitionsLoaded);
    EXPECT_EQ(defs.GetDecription(0), "Mine");
    EXPECT_THAT(ErrorLog(), HasSubstr("only the user definitions are in use"));
}

TEST_F(InterfaceDefs, ServerThatAnswersWithoutAFileIsAskedThreeTimesWithPauses) {
    int calls = 0;
    // A downloader that reports success but leaves no file is called three times, with the fake
    // clock asked to sleep twice, only between calls.
    defs.Init([&] {
        ++calls;
        return true;
    });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(clock.Sleeps().size(), 2u);
    // Without a downloader at all (tools, tests) nothing hangs either.
    InterfaceDefClass bare(services);
    bare.Init();
    EXPECT_FALSE(bare.DefinitionsLoaded);
}

TEST_F(InterfaceDefs, BrokenFilesLoadWhatTheyCan) {
    // 1200 records are more than slots 20 to 1000 hold, so slot 1000 takes the 981st record,
    // "D980", and the rest are dropped.
    std::string many;
    for (int i = 0; i < 1200; ++i) many += Record(std::to_string(i), "D" + std::to_string(i), "+DEFINED", "d,,30");
    struct Case {
        const char* name;
        std::string file;
        int slot;
        std::string desc, def;
    };
    // The same defs serves every case, so each Init must clear the slots from the case before: "no
    // DefData" follows a case that filled slot 20 and still expects it empty. The first case cuts
    // the file inside the version element, leaving no DefData, so the whole record after it is
    // ignored. A half record keeps its Desc but gets an empty def.
    const Case cases[] = {
        {"truncated inside a record",
         DefinitionsFile("").substr(0, 40) + Record("1", "Ok", "+OKAY", "ok,,30") +
             "<ID>2</ID><Desc>Half</Desc><WindowDef>+HA",
         20, "", ""},
        {"truncated after a whole record",
         "<DefData>" + Record("1", "Ok", "+OKAY", "ok,,30") + "<ID>2</ID><Desc>Half</Desc><WindowDef>+HA", 20,
         "Ok", "ok,,30"},
        {"second record of a truncated file is unused",
         "<DefData>" + Record("1", "Ok", "+OKAY", "ok,,30") + "<ID>2</ID><Desc>Half</Desc><WindowDef>+HA", 21,
         "Half", ""},
        {"no DefData element", Record("1", "Ok", "+OKAY", "ok,,30"), 20, "", ""},
        {"binary junk", "<DefData>" + std::string("\0\xff\xfe<ID>\x01\x02</Desc>", 16) + "</DefData>", 20, "",
         ""},
        {"more records than slots: the last slot is the 981st", DefinitionsFile(many), 1000, "D980", "d,,30"},
        {"whole file of blanks", std::string(5000, ' '), 20, "", ""},
    };
    for (const auto& c : cases) {
        files.Put(kDefsPath, c.file);
        defs.Init();
        EXPECT_EQ(defs.GetDecription(c.slot), c.desc) << c.name;
        EXPECT_EQ(defs.GetDef(c.slot), c.def) << c.name;
        // User slot 3 keeps its default through every one of these files.
        EXPECT_EQ(defs.GetDecription(3), "User Defined 4") << c.name;
    }
}

TEST_F(InterfaceDefs, EarlierInstallationsFilesInWindows1252Load) {
    // Bytes that are not UTF-8 are read as Windows-1252 and kept as UTF-8: 0xE9 becomes C3 A9 and
    // 0xC9 becomes C3 89.
    files.Put(kDefsPath, DefinitionsFile(Record("1", "Caf\xE9", "+CAF\xC9", "c,,30")));
    defs.Init();
    EXPECT_EQ(defs.GetDecription(20), "Caf\xC3\xA9");
    EXPECT_EQ(defs.GetWindowDef(20), "+CAF\xC3\x89");
}

// GetCommandAndParm splits at the first '=': the keyword keeps everything up to and including it,
// and the text gets the rest, so "FC_TEXT=a=b" gives "FC_TEXT=" and "a=b". With no '=', the whole
// condition is the keyword. Both outputs start as "old" to show they are overwritten even for an
// empty condition.
TEST(InterfaceDefConditions, GetCommandAndParmSplitsAtTheFirstEquals) {
    struct Case {
        const char* condition;
        const char* keyword;
        const char* text;
    };
    const Case cases[] = {
        {"CW_MC=Contact", "CW_MC=", "Contact"},
        {"FC_TEXT=a=b", "FC_TEXT=", "a=b"},
        {"NOEQUALS", "NOEQUALS", ""},
        {"=", "=", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string keyword = "old", text = "old";
        InterfaceDefClass::GetCommandAndParm(c.condition, keyword, text);
        EXPECT_EQ(keyword, c.keyword) << c.condition;
        EXPECT_EQ(text, c.text) << c.condition;
    }
}

// The bool picks the list: true for the three window-definition operators, false for the seven
// conditions. Label and keyword translate both ways for each entry, the keyword lookup ignores
// case, and an unknown keyword or label gives "".
TEST(InterfaceDefConditions, EditorListsTranslateBetweenKeywordsAndLabels) {
    std::vector<std::string> main, further;
    InterfaceDefClass::GetCommandAndParmForComboLoadMain(main);
    InterfaceDefClass::GetCommandAndParmForComboLoad(further);
    EXPECT_THAT(main,
                ::testing::ElementsAre("A:Application Title Starts with", "A:Application title contains",
                                       "B:Applications running must contain"));
    ASSERT_EQ(further.size(), 7u);
    EXPECT_EQ(further[2], "A:Application title must NOT contain");
    for (const char* op : {"=", "+", ">"}) {
        EXPECT_EQ(InterfaceDefClass::GetCommandFromCombo(
                      InterfaceDefClass::GetCommandAndParmForCombo(op, true), true),
                  op);
    }
    for (const char* kw : {"FC_MC=", "FC_ST=", "FC_NOT_MC=", "CW_MC=", "CW_ST=", "FC_TEXT=", "WN_MC="}) {
        EXPECT_EQ(InterfaceDefClass::GetCommandFromCombo(
                      InterfaceDefClass::GetCommandAndParmForCombo(kw, false), false),
                  kw);
    }
    EXPECT_EQ(InterfaceDefClass::GetCommandAndParmForCombo("fc_text=", false), "D:Any Text in first window");
    EXPECT_EQ(InterfaceDefClass::GetCommandAndParmForCombo("XX=", false), "");
    EXPECT_EQ(InterfaceDefClass::GetCommandFromCombo("no such label", true), "");
}

// Only a user slot marked by SendToServerFlag is uploaded. The callback gets the slot's def,
// window definition and description, plus the two texts passed in. A false result keeps the mark
// for a later try; true removes it, so the next call uploads nothing.
TEST_F(InterfaceDefs, MarkedUserSlotIsUploadedOnceWithItsTexts) {
    defs.SaveDefinitions(3, "Sage", "+SAGE", "Sage,,30");
    struct Upload {
        std::string d, w, de, ti, wt;
    };
    std::vector<Upload> uploads;
    bool serverUp = false;
    auto upload = [&](const std::string& d, const std::string& w, const std::string& de,
                      const std::string& ti, const std::string& wt) {
        uploads.push_back({d, w, de, ti, wt});
        return serverUp;
    };

    EXPECT_FALSE(defs.SendToServerIfNeedBe(3, "T", "X", upload));  // not marked
    EXPECT_TRUE(uploads.empty());

    defs.SendToServerFlag(3);
    // The mark is a file named with the slot number in two digits.
    EXPECT_EQ(files.Get("C:\\Kestro\\SendFlg03.log"), "Send\tss\tss\t\t\t\t\r\n");
    EXPECT_FALSE(defs.SendToServerIfNeedBe(3, "SAGE LINE 50", "<WIN_X>", upload));  // server down: kept
    serverUp = true;
    EXPECT_TRUE(defs.SendToServerIfNeedBe(3, "SAGE LINE 50", "<WIN_X>", upload));
    EXPECT_FALSE(defs.SendToServerIfNeedBe(3, "SAGE LINE 50", "<WIN_X>", upload));  // mark gone
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].d, "Sage,,30");
    EXPECT_EQ(uploads[1].w, "+SAGE");
    EXPECT_EQ(uploads[1].de, "Sage");
    EXPECT_EQ(uploads[1].ti, "SAGE LINE 50");
    EXPECT_EQ(uploads[1].wt, "<WIN_X>");

    // Slot 25 is outside the user slots, so no mark file is made.
    defs.SendToServerFlag(25);  // not a user slot
    EXPECT_FALSE(files.Exists("C:\\Kestro\\SendFlg25.log"));
}

}  // namespace
}  // namespace kestro

namespace kestro {
namespace {

// Slot 0 is given a definition, and ProcessWindowInformation with a title holding NOTES must
// return true before anything plays. With 1 as PlayCommandLine's first argument, this definition
// plays into the recorder: the address's town is typed, {enter} is sent and a pause of 20 is
// recorded, and the debug log notes the first step.
TEST_F(InterfaceDefs, PlayCommandLinePlaysTheChosenDefinitionAndLogsItsFirstStep) {
    state.DebugLogOn = true;
    defs.SaveDefinitions(0, "Notes", "+NOTES", "Notes,,20,,,,,B,,,,,1,TOWN,{enter},");
    ASSERT_TRUE(defs.ProcessWindowInformation("MY NOTES", "", "", ""));
    PlaybackRecorder recorder;
    PlaybackDesktop desktop = recorder.Desktop();
    PlaybackAddress address;
    address.town = "Marshby";
    const PlaybackResult result = defs.PlayCommandLine(1, address, {}, desktop);
    EXPECT_TRUE(result.noClipboardOffer);
    EXPECT_THAT(recorder.Actions(), ::testing::ElementsAre("keys Marshby", "keys {enter}", "pause 20"));
    EXPECT_THAT(files.Get("C:\\Kestro\\debugLog1.log"), HasSubstr("PlayCommandLine:step1"));
}

}  // namespace
}  // namespace kestro
