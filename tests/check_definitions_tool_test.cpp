// kestro-tool check-definitions, run as a support person would run it on a file from the server or
// an installation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "native_tool_runner.h"

namespace kestro {
namespace {

using testing::ToolRun;

// Each test gets a scratch directory under the system temporary directory; the constructor creates
// it and the destructor removes it with everything in it, so no file outlives its test.
class CheckDefinitionsTool : public ::testing::Test {
protected:
    CheckDefinitionsTool() {
        // The process ID keeps test processes running at the same time apart; tests within one
        // process reuse the name, which works because each fixture removes the directory when it
        // ends.
        dir_ = std::filesystem::temp_directory_path() / ("kestro-check-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~CheckDefinitionsTool() override { std::filesystem::remove_all(dir_); }

    // Writes in binary mode so CR LF line ends reach the file unchanged, overwrites any file of
    // that name, and returns the full path for the command line; the temporary stream closes at
    // the end of the statement, so the file is complete before the path is used.
    std::string File(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir_;
};

// The first line the tool prints names the kind of file it took; the downloaded heading ends its
// line, while kUser is followed on the same line by the count, as in "...: 1 definition".
const char* const kDownloaded = "downloaded definitions (a server reply or Definitions.xml)\n";
const char* const kUser = "user definitions (UserDefinitions.xml): ";

// Frames records as a downloaded set: a version, a LastUpdated, the records inside <DefData>, and
// a Confirm; the version must be positive or the tool refuses the whole file.
std::string Set(const std::string& version, const std::string& records) {
    return "<DefinitionsVersion>" + version + "</DefinitionsVersion><LastUpdated>x</LastUpdated><DefData>\r\n" +
           records + "</DefData>\r\n<Confirm>Yes</Confirm>\r\n";
}

// Builds one record ending in CR LF, with the description "App <id>", which the tool's messages
// show in parentheses, as in "definition 2 (App 2)".
std::string Record(const std::string& id, const std::string& windowDef, const std::string& def) {
    return "<ID>" + id + "</ID><Desc>App " + id + "</Desc><WindowDef>" + windowDef + "</WindowDef><def>" + def +
           "</def>\r\n";
}

TEST_F(CheckDefinitionsTool, SaysWhetherTheProgramWouldAcceptASetAndWhyNot) {
    // The set kept in the source tree's data directory must be accepted with status 0, its version
    // and count of definitions reported.
    const ToolRun served = testing::RunKestroTool({"check-definitions", std::string(KESTRO_SOURCE_DIR) + "/data/definitions.xml"});
    EXPECT_EQ(served.status, 0);
    EXPECT_EQ(served.out, std::string(kDownloaded) + "accepted: version 1.0004, 6 definitions\n");

    // Every refused definition is named, the server's texts without their control characters.
    const ToolRun hostile = testing::RunKestroTool(
        {"check-definitions",
         File("hostile.xml", Set("2", Record("1", "+NOTEPAD", "N,,20,,,,,,,,,,1,LINE1,{enter},") +
                                          Record("2", ">APP", "A,,20,,,,,,,,,,1,LINE1,,") +
                                          Record("3", "+MYCRM", "M,,20,^a\x1b[2J{del},,,,,,,,,1,LINE1,,")))});
    // Status 1 because some definitions are refused; definition 1, whose window condition names an
    // application, draws no line, so only the two refusals appear, in record order.
    EXPECT_EQ(hostile.status, 1);
    EXPECT_EQ(hostile.out,
              std::string(kDownloaded) +
              "refused: definition 2 (App 2): its window definition \">APP\" holds for a window that names no "
              "application (title \"\", running applications \":APP 1:\")\n"
              "refused: definition 3 (App 3): its key string \"^a{del}\" presses Ctrl+A\n");

    // An HTML error page has no <DefinitionsVersion>, so it is refused with one line and no
    // heading.
    const ToolRun noVersion =
        testing::RunKestroTool({"check-definitions", File("error-page.xml", "<html>Service Unavailable</html>")});
    EXPECT_EQ(noVersion.status, 1);
    EXPECT_EQ(noVersion.out,
              "refused: it names no positive <DefinitionsVersion>, so it is no set of definitions\n");
}

// A user's file is told apart by its content, and its definitions are checked for what would not work
// as written: they are never refused, so each finding is a warning, status 1.
TEST_F(CheckDefinitionsTool, WarnsOfWhatAUserDefinitionWouldNotDoAsWritten) {
    // Unlike Set's frame this head has no <DefinitionsVersion>, and the tool reports such files
    // under the user heading.
    const std::string head = "<LastUpdated>13/12/2026 10:00:00</LastUpdated>\r\n";
    const std::string notepad = Record("0", "+NOTEPAD", "N,,20,,,,,,,,,,1,LINE1,{enter},");
    std::string full = head;
    // 21 records, IDs 0 to 20, one more than the 20 the program reads, so the last case expects
    // "20 definitions" and a warning naming record 21, ID 20.
    for (int i = 0; i < 21; ++i) full += Record(std::to_string(i), "+APP" + std::to_string(i), "A,,20,,,,,,,,,,1,LINE1,,");
    // Warnings number records from 1 in file order and show the ID the file gives, so record 1 is
    // ID 0; a trailing record with empty fields, as the editor writes it, isn't counted, while an
    // unterminated last record is.
    const struct {
        const char* name;
        std::string text;
        std::string out;
    } cases[] = {
        {"as the editor writes it", head + notepad + Record("1", "", ""), std::string(kUser) + "1 definition\n"},
        {"a lower-case window condition", head + Record("0", "+notepad,FC_MC=untitled", "N,,20,,,,,,,,,,1,LINE1,,"),
         std::string(kUser) + "1 definition\n"
         "warning: definition 0 (App 0): its window condition \"+notepad\" holds lower-case letters, and the "
         "window's texts are compared in upper case: it never matches (write \"+NOTEPAD\")\n"},
        {"lower case in a further condition, compared without regard to case",
         head + Record("0", "+NOTEPAD,fc_mc=untitled", "N,,20,,,,,,,,,,1,LINE1,,"), std::string(kUser) + "1 definition\n"},
        {"a key string that types other than it says", head + Record("0", "+NOTEPAD", "N,,20,{hme},,,,,,,,,1,LINE1,{entr},"),
         std::string(kUser) + "1 definition\n"
         "warning: definition 0 (App 0): in the keys \"{hme}\": {hme} is not a key name; it types \"h\"\n"
         "warning: definition 0 (App 0): in the keys \"{entr}\": {entr} is not a key name; it types \"e\"\n"},
        {"a record without </def> before another",
         head + "<ID>0</ID><Desc>App 0</Desc><WindowDef>+A</WindowDef><def>A,,20,\r\n" +
             Record("1", "+NOTEPAD", "N,,20,,,,,,,,,,1,LINE1,,"),
         std::string(kUser) + "1 definition\n"
         "warning: record 1 (ID 0): <def> has no </def>: the program reads it on to the next </def>, into the records "
         "after it\n"},
        {"the last record without </def>", head + notepad + "<ID>1</ID><Desc>B</Desc><WindowDef>+B</WindowDef><def>B,,",
         std::string(kUser) + "2 definitions\n"
         "warning: record 2 (ID 1): <def> has no </def>: the program reads it on to the end of the file\n"},
        {"a record without <WindowDef>",
         head + "<ID>0</ID><Desc>A</Desc><def>A,,20,</def>\r\n" + notepad,
         std::string(kUser) + "1 definition\n"
         "warning: record 1 (ID 0): it has no <WindowDef>: the program takes the <WindowDef> of a record after it for "
         "it\n"},
        {"a record without <ID> before another",
         head + notepad + "<Desc>B</Desc><WindowDef>+B</WindowDef><def>B,,</def>\r\n" + Record("2", "+C", "C,,"),
         std::string(kUser) + "2 definitions\n"
         "warning: record 1 (ID 0): <Desc> after its </def>: a record without <ID>, which the program skips\n"},
        {"the last record without <ID>", head + notepad + "<Desc>B</Desc><WindowDef>+B</WindowDef><def>B,,</def>\r\n",
         std::string(kUser) + "2 definitions\n"
         "warning: record 1 (ID 0): <Desc> after its </def>: a record without <ID>, which the program reads "
         "without an ID\n"},
        {"more records than user slots", full,
         std::string(kUser) + "20 definitions\n"
         "warning: record 21 (ID 20) and after: the program reads the first 20 records of the file only\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = testing::RunKestroTool({"check-definitions", File("UserDefinitions.xml", c.text)});
        EXPECT_EQ(run.out, c.out);
        // The expected status follows from the expected text: 1 when it holds any warning, 0
        // otherwise.
        EXPECT_EQ(run.status, c.out.find("warning:") == std::string::npos ? 0 : 1);
        EXPECT_EQ(run.err, "");
    }
}

// What would have a downloaded definition refused because it reaches beyond its application is a
// warning in a user's file: the definition is still used.
TEST_F(CheckDefinitionsTool, WarnsOfAUserDefinitionThatMatchesAnyWindowOrLeavesTheApplication) {
    const std::string head = "<LastUpdated>13/12/2026 10:00:00</LastUpdated>\r\n";
    const std::string name = "warning: definition 0 (App 0): ";
    // An empty warnings text means no warning and status 0; the last two cases show that keys
    // beyond what a playback sends, and keys a download may not press, pass silently in a user's
    // file.
    const struct {
        const char* name;
        std::string windowDef, def;
        std::string warnings;
    } cases[] = {
        {"a condition on the running applications' labels", ">APP", "A,,20,,,,,,,,,,1,LINE1,{enter},",
         name + "its window definition \">APP\" holds for a window that names no application (title \"\", running "
                "applications \":APP 1:\")\n"},
        {"a blank to show and titles not to show", ">APP,FC_MC= ,FC_NOT_MC=THERE", "A,,20,,,,,,,,,,1,LINE1,{enter},",
         name + "its window definition \">APP,FC_MC= ,FC_NOT_MC=THERE\" holds, its FC_NOT_MC= conditions apart, for a "
                "window that names no application (title \"THERE WERE THINGS THAT HAVE BEEN GOING ON AND ON, WHICH IS "
                "NOT ALL THAT INTERESTING - 0123456789\", running applications \":APP 1:THERE WERE THINGS THAT HAVE "
                "BEEN GOING ON AND ON, WHICH IS NOT ALL THAT INTERESTING - 0123456789\")\n"},
        {"keys that close the application", "+MYCRM", "A,,20,,%{F4},,,,,,,,1,LINE1,^a{del},",
         name + "its key string \"%{F4}\" presses Alt+F4, which would close the application\n"},
        {"keys that switch to another application, after a field", "+MYCRM", "A,,20,,,,,,,,,,1,LINE1,%{TAB},",
         name + "its key string \"%{TAB}\" presses Alt+Tab, which would leave the application\n"},
        {"keys past what a playback sends are never sent", "+MYCRM", "A,,20,{TAB 9999}%{F4},,,,,,,,,1,LINE1,,", ""},
        {"keys the user may choose that a download may not", "+MYCRM,CW_MC=To", "A,,20,^a{del},,,,,,,,,1,LINE1,{F5},",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = testing::RunKestroTool(
            {"check-definitions", File("UserDefinitions.xml", head + Record("0", c.windowDef, c.def))});
        // Each file holds one record, so the count line is "1 definition" in every case, followed
        // by the warnings.
        EXPECT_EQ(run.out, std::string(kUser) + "1 definition\n" + c.warnings);
        EXPECT_EQ(run.status, c.warnings.empty() ? 0 : 1);
    }
}

// The warning about a lower-case condition is what the matching does: such a definition is never
// chosen, its upper-case form is.
TEST_F(CheckDefinitionsTool, ALowerCaseConditionIsNeverMatched) {
    for (const std::string condition : {"+notepad", "+NOTEPAD"}) {
        // No head here: the file goes into dir_, which the match command is given as the install
        // path, so matching uses this file's one definition.
        File("UserDefinitions.xml", Record("0", condition, "N,,20,,,,,,,,,,1,LINE1,,"));
        const ToolRun run =
            testing::RunKestroTool({"match", "--install-path", dir_.string(), "--title", "Untitled - Notepad"});
        // Only the first output line is compared: the upper-case condition gives "slot 0" for a
        // Notepad title, the lower-case one falls through to "Anything".
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), condition == "+NOTEPAD" ? "slot 0" : "Anything") << condition;
    }
}

// Usage errors must exit with 2, print nothing on standard output, and name the problem on the
// first line of the error stream.
TEST_F(CheckDefinitionsTool, UsageErrorsExitWithTwo) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* firstLine;
    } cases[] = {
        {"no file", {"check-definitions"}, "kestro-tool check-definitions: FILE is missing\n"},
        {"two files", {"check-definitions", "a", "b"},
         "kestro-tool check-definitions: one FILE only, not 2 (put one with blanks in quotes)\n"},
        {"a file that can't be read", {"check-definitions", "/nonexistent/Definitions.xml"},
         "kestro-tool check-definitions: cannot read /nonexistent/Definitions.xml\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = testing::RunKestroTool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The first line is cut including its newline; if the error stream held no newline, find
        // gives npos, npos + 1 wraps to 0, and an empty string is compared.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.firstLine);
    }
}

}  // namespace
}  // namespace kestro
