// What a downloaded definition may not do: press keys that leave or close the application the
// address goes to, or match almost any window.
#include <gtest/gtest.h>

#include "interfacing/downloaded_definitions.h"

namespace kestro {
namespace {

TEST(DownloadedDefinitions, KeyStringsThatLeaveTheTarget) {
    const struct {
        const char* name;
        std::string keys;
        const char* leaving;  // "" when the keys stay in the application
    } cases[] = {
        {"Ctrl+Esc opens the Start menu", "^{ESC}", "Ctrl+Esc"},
        {"names in any case", "^{esc}", "Ctrl+Esc"},
        {"Ctrl+Shift+Esc opens the task manager", "^+{ESC}", "Ctrl+Shift+Esc"},
        {"Shift first", "+^{ESC}", "Ctrl+Shift+Esc"},
        {"Alt+Tab", "%{TAB}", "Alt+Tab"},
        {"Alt+Tab counted", "%{TAB 3}", "Alt+Tab"},
        {"Alt+Shift+Tab", "%+{TAB}", "Alt+Tab"},
        {"Alt+Esc", "%{ESC}", "Alt+Esc"},
        {"Alt+F4", "%{F4}", "Alt+F4"},
        {"after harmless keys", "{HOME}+{END}{DEL}%{F4}", "Alt+F4"},
        {"a TAB character in an Alt group", "%(a\tb)", "Alt+Tab"},
        {"a raw Esc character", "^\x1b", "Ctrl+Esc"},
        {"a raw Esc character in braces", std::string("^{\x1b}"), "Ctrl+Esc"},
        {"{space} makes no difference", "%{space}{F4}", ""},
        {"Esc alone", "{ESC}", ""},
        {"Tab and Shift+Tab", "{TAB}+{TAB}", ""},
        {"Ctrl+F4 closes a document, not the application", "^{F4}", ""},
        {"Alt+Space opens the system menu (the console paste)", "% ep", ""},
        {"literal modifiers", "{%}{TAB}{^}{ESC}", ""},
        {"a modifier last sends nothing", "{ESC}^", ""},
        {"Enter and field keys", "{enter}~{tab 2}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeavingKeys(c.keys), c.leaving);
    }
}

TEST(DownloadedDefinitions, EveryKeyStringAndTheFirstConditionAreChecked) {
    const struct {
        const char* name;
        const char* windowDef;
        const char* def;
        const char* problem;  // "" when the definition may be used
    } cases[] = {
        {"the definition that typed into the Start menu", "+ - ", "Any,,9999,^{ESC},,,,,,,,,0,,cmd /c calc~,,",
         "its first window condition \"+ - \" holds fewer than 3 letters or digits"},
        {"two letters", "=AB", "A,,30", "its first window condition \"=AB\" holds fewer than 3 letters or digits"},
        {"punctuation does not count", "+A.B-", "A,,30",
         "its first window condition \"+A.B-\" holds fewer than 3 letters or digits"},
        {"only the first condition counts", "+AB,FC_MC=CONTACTS", "A,,30",
         "its first window condition \"+AB\" holds fewer than 3 letters or digits"},
        {"no window definition", "", "A,,30", "its first window condition \"\" holds fewer than 3 letters or digits"},
        {"three letters", "+ACT!", "A,,30", ""},
        {"running applications", ">CMD.EXE", "A,,5", ""},
        {"end keys of the second button", "+MYCRM", "A,B,30,,,,%{F4},,,,,,1,LINE1,,,",
         "its key string \"%{F4}\" presses Alt+F4"},
        {"a group's second key string", "+MYCRM", "A,,30,,,,,,,,,,1,LINE1,,,1,TOWN,{tab},^{ESC}",
         "its key string \"^{ESC}\" presses Ctrl+Esc"},
        {"a delivery keyword", "+GOLDMINE", "GOLDMINE_DDE", ""},
        {"an unused slot", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DownloadedDefinitionProblem(c.windowDef, c.def), c.problem);
    }
}

}  // namespace
}  // namespace kestro
