// What a downloaded definition may not do: match a window that names no application, press keys
// other than those that move between fields and Enter, type text of its own, or press Enter in a
// console window.
#include <gtest/gtest.h>

#include "interfacing/downloaded_definitions.h"

namespace kestro {
namespace {

// A window definition and definition string for DownloadedDefinitionProblem, with the reason it is
// expected to give.
struct Case {
    const char* name;
    std::string windowDef;
    std::string def;
    std::string problem;  // "" when the definition may be used
};

void RunCases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DownloadedDefinitionProblem(c.windowDef, c.def), c.problem);
    }
}

// A definition for an application of its own whose first button sends `start` and whose line-1
// group sends `after` after the field.
std::string Keys(const std::string& start, const std::string& after = "") {
    // Keys("{del}") gives "App,,20,{del},,,,,,,,,1,LINE1,,". The start keys are the fourth field,
    // and `after` is the first text of the LINE1 group.
    return "App,,20," + start + ",,,,,,,,,1,LINE1," + after + ",";
}

std::string Presses(const std::string& keys, const std::string& what) {
    return "its key string \"" + keys + "\" presses " + what;
}

// The message names how many characters of its own the definition types in a row and the key
// string where that run ended.
std::string Row(int count, const std::string& last) {
    return "its key strings type " + std::to_string(count) +
           " characters of their own in a row (at most 2), the last of them in \"" + last + "\"";
}

TEST(DownloadedDefinitions, KeysOtherThanFieldMovesAndEnterAreRefused) {
    // The only keys allowed are field moves (tab, Shift+Tab, arrows, Home, End, Page Up and Page
    // Down) and Enter as {enter}, "~", "\t" or "\r". Shift with no key is allowed too. Ctrl+Home,
    // a bare Alt or Ctrl, and raw control characters are all refused. Key strings are checked in
    // every position: the second button's end keys (the seventh field) and a group's keys before
    // (its fourth field).
    RunCases({
        {"a field cleared first", "+MYCRM", Keys("^a{del}"), Presses("^a{del}", "Ctrl+A")},
        {"a line selected and deleted", "+MYCRM", Keys("{home}+{end}{del}"), Presses("{home}+{end}{del}", "Shift+End")},
        {"Delete alone", "+MYCRM", Keys("{del}"), Presses("{del}", "Delete")},
        {"Backspace as a raw character", "+MYCRM", Keys("\b"), Presses("\b", "Backspace")},
        {"Ctrl+Esc opens the Start menu", "+MYCRM", Keys("^{ESC}"), Presses("^{ESC}", "Ctrl+Esc")},
        {"Ctrl+Shift+Esc, Shift written first", "+MYCRM", Keys("+^{esc}"), Presses("+^{esc}", "Ctrl+Shift+Esc")},
        {"Alt+Tab", "+MYCRM", Keys("%{TAB 3}"), Presses("%{TAB 3}", "Alt+Tab")},
        {"Alt+F4 after a field", "+MYCRM", Keys("", "%{F4}"), Presses("%{F4}", "Alt+F4")},
        {"an Alt shortcut", "+MYCRM", Keys("%t"), Presses("%t", "Alt+T")},
        {"a raw Esc character", "+MYCRM", Keys("\x1b"), Presses("\x1b", "Esc")},
        {"a TAB character in an Alt group", "+MYCRM", Keys("%(a\tb)"), Presses("%(a\tb)", "Alt+A")},
        {"a function key", "+MYCRM", Keys("{F5}"), Presses("{F5}", "F5")},
        {"Alt alone opens the menu bar", "+MYCRM", Keys("%("), Presses("%(", "Alt with no key")},
        {"Alt alone, then a character", "+MYCRM", Keys("%{}"), Presses("%{}", "Alt with no key")},
        {"Ctrl alone, held four times", "+MYCRM", Keys("^^^^(N"), Presses("^^^^(N", "Ctrl with no key")},
        {"Ctrl and Shift switch the layout", "+MYCRM", Keys("^+("), Presses("^+(", "Ctrl with no key")},
        {"Shift alone is harmless", "+MYCRM", Keys("+("), ""},
        {"Ctrl+Home", "+MYCRM", Keys("^{HOME}"), Presses("^{HOME}", "Ctrl+Home")},
        {"a control character", "+MYCRM", Keys("a\x01"), "its key string \"a\x01\" types the control character U+0001"},
        {"a modifier last is no key sequence", "+MYCRM", Keys("{ESC}^"),
         "its key string \"{ESC}^\" is no key sequence: the modifier \"^\" at the end of the key sequence has no "
         "key to act on"},
        {"the second button's end keys count", "+MYCRM", "A,B,30,,,,%{F4},,,,,,1,LINE1,,,", Presses("%{F4}", "Alt+F4")},
        {"a group's keys before count", "+MYCRM", "A,,30,,,,,,,,,,1,LINE1,,,1,TOWN,{tab},^{ESC}",
         Presses("^{ESC}", "Ctrl+Esc")},
        {"field moves and Enter", "+MYCRM", Keys("{tab}+{tab}{up}{down}{left}{right}{home}{end}{pgup}{pgdn}", "~{enter}\t\r"),
         ""},
        {"a delivery keyword", "+GOLDMINE", "GOLDMINE_DDE", ""},
        {"an unused slot", "", "", ""},
    });
}

TEST(DownloadedDefinitions, NoTextOfTheirOwnBeyondTwoCharactersInARow) {
    // The separator case types two characters per gap: {comma}{space} between field values is
    // allowed. Start keys and a group's keys before ("ab" then "cd") run together into four. So
    // does text around a field that may be empty, such as LINE2. A field the playback does not
    // know, like NOWHERE, is never played, so its "abc" does not count.
    RunCases({
        {"the command that ran in a console", "+MYCRM", Keys("", "echo hi{enter}"), Row(7, "echo hi{enter}")},
        {"a separator between fields", "+MYCRM",
         "A,,20,,,,,,,,,,1,LINE1,{comma}{space},,1,LINE2,{comma}{space},,1,TOWN,,", ""},
        {"a braced character counted", "+MYCRM", Keys("{a 3}"), Row(3, "{a 3}")},
        {"start keys run on into a group's keys before", "+MYCRM", "A,,20,ab,,,,,,,,,1,LINE1,,cd", Row(4, "cd")},
        {"a group that types no field joins its keys", "+MYCRM", "A,,20,,,,,,,,,,0,,ab,cd", Row(4, "ab")},
        {"a field that may be empty is skipped with its keys", "+MYCRM",
         "A,,20,,,,,,,,,,1,LINE1,ab,,1,LINE2,,,1,TOWN,,cd", Row(4, "cd")},
        {"a field the playback doesn't know is never played", "+MYCRM", "A,,20,,,,,,,,,,1,NOWHERE,abc,,1,LINE1,,",
         ""},
        {"pasted text counts its braces as written", "+MYCRM", "A,,0,,,,,,,,,,1,LINE1,{a},", Row(3, "{a}")},
        {"a control character in pasted text", "+MYCRM", "A,,7,,,,,,,,,,1,LINE1,\x02,",
         "its key string \"\x02\" types the control character U+0002"},
    });
}

TEST(DownloadedDefinitions, NoEnterInAConsoleWindow) {
    // A console window is recognised from a first condition naming CMD.EXE or SYSTEM32, from
    // POWERSHELL in the running applications, from a further condition naming a console, or from
    // the paste speed 5. In any of these, {enter} or "~" is refused. An FC_NOT_MC=CMD condition
    // excuses the definition, and a console definition that uses only {tab} passes.
    const std::string enter = "its key string \"{enter}\" presses Enter in a console window, where it would run what "
                              "the server sent";
    RunCases({
        {"a condition that names the command interpreter", "+CMD.EXE", Keys("", "{enter}"), enter},
        {"a condition that holds for a console's title", "+SYSTEM32", Keys("", "{enter}"), enter},
        {"PowerShell among the running applications", ">POWERSHELL", Keys("", "{enter}"), enter},
        {"the console paste means", "+MYCRM", "A,,5,,,,,,,,,,1,LINE1,{enter},", enter},
        {"a further condition that names a console", "+MYCRM,CW_MC=Command Prompt", Keys("", "{enter}"), enter},
        {"Enter as ~ in pasted text", "+CMD.EXE", "A,,5,,,,,,,,,,1,LINE1,~,",
         "its key string \"~\" presses Enter in a console window, where it would run what the server sent"},
        {"a console without Enter", "+CMD.EXE", "Console,,5,,,,,,,,,,1,LINE1,{tab},,1,TOWN,,", ""},
        {"a window that must not be a console", "+PAYROLL,FC_NOT_MC=CMD", Keys("", "{enter}"), ""},
    });
}

TEST(DownloadedDefinitions, WindowDefinitionsThatHoldForWindowsNamingNoApplication) {
    // There are two checks. The first condition needs three letters or digits, so "+A.B-" has only
    // A and B. The definition is then tried against sample windows that name no application, such
    // as an empty title with the applications ":APP 1:". A further condition requiring MYCRM keeps
    // ">APP" from matching any of those windows.
    RunCases({
        {"the definition that typed into the Start menu", "+ - ", "Any,,9999,^{ESC},,,,,,,,,0,,cmd /c calc~,,",
         "its first window condition \"+ - \" holds fewer than 3 letters or digits"},
        {"two letters", "=AB", "A,,30", "its first window condition \"=AB\" holds fewer than 3 letters or digits"},
        {"punctuation does not count", "+A.B-", "A,,30",
         "its first window condition \"+A.B-\" holds fewer than 3 letters or digits"},
        {"no window definition", "", "A,,30", "its first window condition \"\" holds fewer than 3 letters or digits"},
        {"the running applications' own labels", ">APP", "A,,30",
         "its window definition \">APP\" holds for a window that names no application (title \"\", running "
         "applications \":APP 1:\")"},
        {"a whole label", ">:APP 1:", "A,,30",
         "its window definition \">:APP 1:\" holds for a window that names no application (title \"\", running "
         "applications \":APP 1:\")"},
        {"the program's own window", ">KESTRO", "A,,30",
         "its window definition \">KESTRO\" holds for a window that names no application (title \"\", running "
         "applications \":APP 1::APP 2:DESKTOP KESTRO POSTCODE LOOKUP\")"},
        {"an everyday word", "+THE", "A,,30",
         "its window definition \"+THE\" holds for a window that names no application (title \"THERE WERE THINGS "
         "THAT HAVE BEEN GOING ON AND ON, WHICH IS NOT ALL THAT INTERESTING - 0123456789\", running applications "
         "\"\")"},
        {"further conditions that hold anywhere", ">APP,FC_NOT_MC=NOTEPAD,XX=1", "A,,30",
         "its window definition \">APP,FC_NOT_MC=NOTEPAD,XX=1\" holds for a window that names no application "
         "(title \"\", running applications \":APP 1:\")"},
        {"a further condition that names the application", ">APP,FC_MC=MYCRM", "A,,30", ""},
        {"three letters", "+ACT!", "A,,30", ""},
        {"running applications that name one", ">MYCRM", "A,,30", ""},
    });
}

// A window definition narrows the windows it holds for only by what a window must show: conditions
// on what it must not show are left out of the test, and each one that asks for a text has to name
// the application with three letters or digits of its own.
TEST(DownloadedDefinitions, OnlyConditionsThatNameTheApplicationNarrowItsWindows) {
    // Each of the four field groups ends with {enter}.
    const std::string everyField = "A,,20,,,,,,,,,,1,COMPANY,{enter},,1,LINE1,{enter},,1,TOWN,{enter},,1,POSTCODE,{enter},";
    // A further condition's text is held to the same three-letter-or-digit rule. FC_MC= with a
    // single space fails that rule before any sample window is tried. Texts that only match the
    // window description's own marks, such as "<WIN_" and "FOCUS", still leave a window that names
    // no application.
    RunCases({
        {"the definition chosen for Notepad, Word and a browser alike",
         ">APP,FC_MC= ,FC_NOT_MC=THERE WERE,FC_NOT_MC=PROMPT,FC_NOT_MC=SYSTEM32,FC_NOT_MC=POWERSHELL,"
         "FC_NOT_MC=PWSH,FC_NOT_MC=MS-DOS",
         everyField, "its window condition \"FC_MC= \" holds fewer than 3 letters or digits"},
        {"two letters in a further condition", "+MYCRM,CW_MC=TO", everyField,
         "its window condition \"CW_MC=TO\" holds fewer than 3 letters or digits"},
        {"punctuation does not count in a further condition", "+MYCRM,fc_text=<->", everyField,
         "its window condition \"fc_text=<->\" holds fewer than 3 letters or digits"},
        {"titles it must not show are left out", ">APP,FC_MC=ING,FC_NOT_MC=THERE", everyField,
         "its window definition \">APP,FC_MC=ING,FC_NOT_MC=THERE\" holds, its FC_NOT_MC= conditions apart, for a "
         "window that names no application (title \"THERE WERE THINGS THAT HAVE BEEN GOING ON AND ON, WHICH IS NOT "
         "ALL THAT INTERESTING - 0123456789\", running applications \":APP 1:THERE WERE THINGS THAT HAVE BEEN GOING "
         "ON AND ON, WHICH IS NOT ALL THAT INTERESTING - 0123456789\")"},
        {"the window description's own marks name no application", ">APP,FC_TEXT=<WIN_", everyField,
         "its window definition \">APP,FC_TEXT=<WIN_\" holds for a window that names no application (title \"\", "
         "running applications \":APP 1:\")"},
        {"nor does the focus probe's", ">APP,FC_TEXT=FOCUS", everyField,
         "its window definition \">APP,FC_TEXT=FOCUS\" holds for a window that names no application (title \"\", "
         "running applications \":APP 1:\")"},
        {"a title it must not show may be short", "+MYCRM,FC_NOT_MC=X", everyField, ""},
        {"an unknown keyword tests nothing", "+MYCRM,XX=", everyField, ""},
        {"a further condition that names the application's window", ">APP,CW_MC=Invoice", everyField, ""},
    });
}

// A key string is read no further than the presses one playback sends (kPlaybackKeyLimit), counted
// over all the key strings of the definition, so that a short text asking for millions of presses
// is refused quickly instead of taking the memory of every key record.
TEST(DownloadedDefinitions, KeyStringsPressNoMoreKeysThanOnePlaybackSends) {
    // A thousand copies of "{tab 9999}": ten thousand bytes asking for almost ten million presses.
    std::string thousand;
    for (int i = 0; i < 1000; ++i) thousand += "{tab 9999}";
    auto past = [](const std::string& keys) {
        return "its key string \"" + keys + "\" takes the key presses of the definition past 5000, more than a "
               "playback sends";
    };
    // The count runs over all the key strings and the limit is 5000. 2500 and 2501 make 5001, and
    // the string named is the one where the count passes the limit. 2500 and 2500 make exactly
    // 5000 and are accepted.
    RunCases({
        {"one braced key pressed 9999 times", "+MYCRM", Keys("{tab 9999}"), past("{tab 9999}")},
        {"a thousand of them in ten kilobytes", "+MYCRM", Keys(thousand), past(thousand)},
        {"presses counted over the key strings", "+MYCRM", Keys("{tab 2500}", "{tab 2501}"), past("{tab 2501}")},
        {"as many as a playback sends", "+MYCRM", Keys("{tab 2500}", "{tab 2500}"), ""},
    });
}

TEST(DownloadedDefinitions, ASetLargerThanAMegabyteIsRefusedWhole) {
    // Pads the description with "x" so that the whole set is exactly `bytes` long.
    auto set = [](std::size_t bytes) {
        const std::string head = "<DefinitionsVersion>2</DefinitionsVersion><DefData><ID>1</ID><Desc>";
        const std::string tail = "</Desc><WindowDef>+MYCRM</WindowDef><def>A,,20,</def></DefData>";
        return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
    };
    // A set of exactly kMostDefinitionsSetBytes, 1048576 as the message states, gives no problems.
    // One byte more refuses the whole set.
    EXPECT_EQ(DownloadedDefinitionsProblems(set(kMostDefinitionsSetBytes)), std::vector<std::string>{});
    EXPECT_EQ(DownloadedDefinitionsProblems(set(kMostDefinitionsSetBytes + 1)),
              std::vector<std::string>{"the set is 1048577 bytes long, more than the 1048576 a set of definitions may take"});
}

}  // namespace
}  // namespace kestro
