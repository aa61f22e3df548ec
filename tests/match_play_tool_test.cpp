// kestro-tool match and play --dry-run, run as a support person would run them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "native_tool_runner.h"

namespace kestro {
namespace {

using testing::ToolRun;


class MatchPlayTool : public ::testing::Test {
protected:
    MatchPlayTool() {
        // The process id in the folder name keeps test runs in separate processes apart; within
        // one run each test makes the folder anew and the destructor removes it.
        dir_ = std::filesystem::temp_directory_path() / ("kestro-match-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // Two definitions, 101 with window definition "+NOTEPAD" and 102 with
        // ">OUTLOOK,CW_MC=contact", one per line with CRLF endings, are what the match tests look
        // through.
        std::ofstream(dir_ / "Definitions.xml")
            << "<DefinitionsVersion>1.5</DefinitionsVersion><LastUpdated>x</LastUpdated><DefData>\r\n"
               "<ID>101</ID><Desc>Notepad</Desc><WindowDef>+NOTEPAD</WindowDef>"
               "<def>Notepad,,1,,,,,,,,,,1,LINE1,{enter},</def>\r\n"
               "<ID>102</ID><Desc>Outlook contact</Desc><WindowDef>>OUTLOOK,CW_MC=contact</WindowDef>"
               "<def>Outlook,,3,,,,,,,,,,1,TOWN,{tab},</def>\r\n"
               "</DefData>\r\n";
    }
    // Removing the whole folder also removes anything the tool writes into it, such as an
    // Error1.log, so no test sees another test's files.
    ~MatchPlayTool() override { std::filesystem::remove_all(dir_); }

    std::string Dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

TEST_F(MatchPlayTool, MatchPrintsTheFirstMatchingDefinitionOfTheInstallation) {
    // The expected output is compared whole: the slot line, then the ID, description, window
    // definition and def of definition 101.
    const ToolRun run = testing::RunKestroTool({"match", "--install-path", Dir(), "--title", "Untitled - Notepad"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.out,
        "slot 20\nID 101\nDesc Notepad\nWindowDef +NOTEPAD\nDef Notepad,,1,,,,,,,,,,1,LINE1,{enter},\n");

    // Texts are upper-cased as the activation does, so lower-case input matches too.
    const ToolRun outlook = testing::RunKestroTool({"match", "--install-path", Dir(), "--title", "Contact", "--child-title",
                                     "Contact details", "--apps", ":App 1:Inbox - Outlook"});
    // Only the first line is checked, so this test stays apart from how definition 102's other
    // fields are printed.
    EXPECT_EQ(outlook.out.substr(0, 8), "slot 21\n");

    // Nothing written into the installation looked at.
    const ToolRun none = testing::RunKestroTool({"match", "--install-path", Dir(), "--title", "Word"});
    // "Word" matches neither definition, and only the start of the fallback answer is compared.
    EXPECT_EQ(none.out.substr(0, 13), "Anything\nDef ");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Dir()) / "Error1.log"));
}

// An installation folder that is none would match against no definitions of its own and look like
// an answer: it is an argument error.
TEST_F(MatchPlayTool, MatchRefusesAnInstallationFolderThatIsNone) {
    const std::string file = (std::filesystem::path(Dir()) / "Definitions.xml").string();
    // Both a path that does not exist and an existing file that is not a folder must fail the same
    // way, with exit status 2 and nothing on standard output.
    for (const std::string& path : {std::string("/nonexistent/kestro"), file}) {
        const ToolRun run = testing::RunKestroTool({"match", "--install-path", path, "--title", "Untitled - Notepad"});
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_EQ(run.out, "") << path;
        // Only the first line of standard error is compared, so any usage text after it is free to
        // change.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                  "kestro-tool match: --install-path needs an existing folder, not '" + path + "'");
    }
}

TEST_F(MatchPlayTool, MatchChoosesNoDefinitionOfARefusedSetAndLeavesItWhereItIs) {
    const std::filesystem::path file = std::filesystem::path(Dir()) / "Definitions.xml";
    // The one definition of this set has the window definition ">APP", which the tool judges to
    // hold for a window naming no application, so the whole set is refused.
    std::ofstream(file, std::ios::trunc)
        << "<DefinitionsVersion>9</DefinitionsVersion><DefData><ID>9999</ID><Desc>Any</Desc>"
           "<WindowDef>>APP</WindowDef><def>Any,,20,,,,,,,,,,1,LINE1,echo written-by-hostile-server>x{enter},</def>"
           "</DefData>";
    const ToolRun run = testing::RunKestroTool(
        {"match", "--install-path", Dir(), "--title", "PAYROLL - SAGE", "--apps", ":App 1:PAYROLL - SAGE"});
    // A refused set still gives status 0 and the fallback answer, with the reason on standard
    // error only.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, 13), "Anything\nDef ");
    EXPECT_EQ(run.err, "kestro-tool match: the Definitions.xml in " + Dir() +
                           " is refused; only user definitions (definition 9999 (Any): its window definition "
                           "\">APP\" holds for a window that names no application (title \"\", running "
                           "applications \":APP 1:\"))\n");
    // The refused file is left at its own path, and no renamed copy of it is made.
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Dir()) / "Definitions.refused.xml"));
}

TEST_F(MatchPlayTool, PlayWarnsOfEveryKeyStringTheDefinitionCanSend) {
    // Typos in the keys of both buttons and of a group whose field this address leaves empty; the
    // definition's own {comma} and {space} are no typos.
    const std::string definition = "App,Home,20,{entr},,{tb},,,,,,,1,LINE1,{comma}{space}},,1,TOWN,{tab},";
    const ToolRun run = testing::RunKestroTool({"play", "--definition", definition, "--town", "Marshby", "--dry-run"});
    EXPECT_EQ(run.status, 0);
    // Only the TOWN group is sent, because no --line1 is given. Yet the error output holds three
    // warnings, in the order the keys stand in the definition. In the third one, the LINE1 group's
    // keys "{comma}{space}}" read as ", }", and the stray brace is character 3.
    EXPECT_EQ(run.out, "keys {entr}\npause 20\nkeys Marshby\nkeys {tab}\npause 20\n");
    EXPECT_EQ(run.err,
              "kestro-tool: warning: in the keys \"{entr}\": {entr} is not a key name; it types \"e\"\n"
              "kestro-tool: warning: in the keys \", }\": \"}\" at character 3 closes nothing; it types \"}\"\n"
              "kestro-tool: warning: in the keys \"{tb}\": {tb} is not a key name; it types \"t\"\n");

    // A paste in one field turns the group keys into text: only the keys around the paste are keys.
    const ToolRun text = testing::RunKestroTool(
        {"play", "--definition", "App,,0,{hme},,,,,,,,,1,LINE1,{entr},", "--line1", "1 High St", "--dry-run"});
    // With --line1 given, the {entr} after the paste is not warned about; only {hme} is.
    EXPECT_EQ(text.err, "kestro-tool: warning: in the keys \"{hme}\": {hme} is not a key name; it types \"h\"\n");
}

TEST_F(MatchPlayTool, PlayDryRunPrintsEveryActionInOrder) {
    const ToolRun run = testing::RunKestroTool(
        {"play", "--definition", "App,,3,,,,,C,,,,,1,COMPANY,{enter},,1,LINE1,{enter},", "--company",
         "Smith & Co", "--line1", "1+2 High St", "--window-left", "10", "--window-top", "20", "--dry-run"});
    // Here the company and the first line go through the clipboard and ^v rather than as typed
    // keys, so the "&" and "+" in them reach standard output unchanged.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // With the window at left 10 and top 20, the expected first action is "click 60 30".
    EXPECT_EQ(run.out,
              "click 60 30\n"
              "clipboard Smith & Co\npause 7.333\nkeys ^v\nkeys {enter}\npause 22\n"
              "clipboard 1+2 High St\npause 7.333\nkeys ^v\nkeys {enter}\npause 22\n");

    const ToolRun manual =
        testing::RunKestroTool({"play", "--definition", "App,,7,,,,,,,,,,1,LINE1,{enter},,1,TOWN,{enter},", "--line1",
                 "1 High St", "--town", "Marshby", "--dry-run"});
    // With 7 as the third field, both values are joined into a single clipboard action, each
    // followed by an escaped CRLF, and no keys are sent.
    EXPECT_EQ(manual.out, "clipboard 1 High St\\r\\nMarshby\\r\\n\n");
}

}  // namespace
}  // namespace kestro
