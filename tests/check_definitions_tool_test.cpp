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

class CheckDefinitionsTool : public ::testing::Test {
protected:
    CheckDefinitionsTool() {
        dir_ = std::filesystem::temp_directory_path() / ("kestro-check-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~CheckDefinitionsTool() override { std::filesystem::remove_all(dir_); }

    std::string File(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir_;
};

std::string Set(const std::string& version, const std::string& records) {
    return "<DefinitionsVersion>" + version + "</DefinitionsVersion><LastUpdated>x</LastUpdated><DefData>\r\n" +
           records + "</DefData>\r\n<Confirm>Yes</Confirm>\r\n";
}

std::string Record(const std::string& id, const std::string& windowDef, const std::string& def) {
    return "<ID>" + id + "</ID><Desc>App " + id + "</Desc><WindowDef>" + windowDef + "</WindowDef><def>" + def +
           "</def>\r\n";
}

TEST_F(CheckDefinitionsTool, SaysWhetherTheProgramWouldAcceptASetAndWhyNot) {
    const ToolRun served = testing::RunKestroTool({"check-definitions", std::string(KESTRO_SOURCE_DIR) + "/data/definitions.xml"});
    EXPECT_EQ(served.status, 0);
    EXPECT_EQ(served.out, "accepted: version 1.0004, 6 definitions\n");

    // Every refused definition is named, the server's texts without their control characters.
    const ToolRun hostile = testing::RunKestroTool(
        {"check-definitions",
         File("hostile.xml", Set("2", Record("1", "+NOTEPAD", "N,,20,,,,,,,,,,1,LINE1,{enter},") +
                                          Record("2", ">APP", "A,,20,,,,,,,,,,1,LINE1,,") +
                                          Record("3", "+MYCRM", "M,,20,^a\x1b[2J{del},,,,,,,,,1,LINE1,,")))});
    EXPECT_EQ(hostile.status, 1);
    EXPECT_EQ(hostile.out,
              "refused: definition 2 (App 2): its window definition \">APP\" holds for a window that names no "
              "application (title \"\", running applications \":APP 1:\")\n"
              "refused: definition 3 (App 3): its key string \"^a{del}\" presses Ctrl+A\n");

    const ToolRun noVersion =
        testing::RunKestroTool({"check-definitions", File("error-page.xml", "<html>Service Unavailable</html>")});
    EXPECT_EQ(noVersion.status, 1);
    EXPECT_EQ(noVersion.out,
              "refused: it names no positive <DefinitionsVersion>, so it is no set of definitions\n");
}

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
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.firstLine);
    }
}

}  // namespace
}  // namespace kestro
