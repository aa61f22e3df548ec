// kestro-tool play: what the playback of a definition sends for an address, or the playback itself.
#include <algorithm>
#include <map>
#include <ostream>

#include "commands.h"
#include "interfacing/definition_key_warnings.h"
#include "interfacing/dry_run.h"
#ifdef _WIN32
#include "interfacing/send_keys.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_console_input.h"
#include "platform/win32/win32_mouse.h"
#include "platform/win32/win32_window_tree.h"
#endif
#include "interfacing/key_sequence.h"
#include "interfacing/playback.h"
#include "common/numbers.h"

namespace kestro::tool {

namespace {

// Text options take any value, number options a value WholeNumber32 accepts, and flags take no
// value and are stored as "1".
const char* const kTextOptions[] = {"--definition", "--company", "--line1",  "--line2",   "--line3",
                                    "--town",       "--county",  "--postcode", "--country"};
const char* const kNumberOptions[] = {"--button",    "--window-left", "--window-top",
                                      "--focus-left", "--focus-top",   "--delay-ms"};
const char* const kFlagOptions[] = {"--dry-run", "--focus-probe"};

// N comes from the array itself, so each option table can grow without a size to keep in step.
template <std::size_t N>
bool OneOf(const std::string& arg, const char* const (&options)[N]) {
    return std::find_if(std::begin(options), std::end(options), [&](const char* o) { return arg == o; }) !=
           std::end(options);
}

// The options of the command line by name; the problem with them, if any, in problem.
std::map<std::string, std::string> ParseArgs(const Args& args, std::string& problem) {
    std::map<std::string, std::string> values;
    // The loop stops at the first problem, so only that one is reported: "--button x" gives
    // "--button needs a whole number, not 'x'". A repeated option keeps its last value.
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& a = args[i];
        if (OneOf(a, kFlagOptions)) {
            values[a] = "1";
        } else if (!OneOf(a, kTextOptions) && !OneOf(a, kNumberOptions)) {
            problem = UnexpectedArgumentProblem(a);
        } else if (i + 1 >= args.size()) {
            problem = a + " needs a value";
        } else if (OneOf(a, kNumberOptions) && !WholeNumber32(args[i + 1])) {
            problem = a + " needs a whole number, not '" + args[i + 1] + "'";
        } else {
            values[a] = args[++i];
        }
    }
    // The missing --definition is reported only when nothing earlier went wrong, keeping the first
    // problem the one shown.
    if (problem.empty() && !values.count("--definition")) problem = "--definition is needed";
    return values;
}

// 0 both for an absent option and for text WholeNumber32 refuses; ParseArgs has already refused
// bad numbers, so after it 0 means absent.
int Number(const std::map<std::string, std::string>& values, const char* name) {
    auto it = values.find(name);
    return it == values.end() ? 0 : WholeNumber32(it->second).value_or(0);
}

}  // namespace

// Builds the address and window of the command line; shared by the dry run and the real run.
bool PlayRequest(const Args& args, std::map<std::string, std::string>& values, PlaybackAddress& address,
                 PlaybackWindow& window, int& button, std::ostream& err) {
    std::string problem;
    values = ParseArgs(args, problem);
    // Button 1 unless --button is given; a given button other than 1 or 2 becomes the problem,
    // unless an earlier one is already there.
    button = values.count("--button") ? Number(values, "--button") : 1;
    if (problem.empty() && button != 1 && button != 2) problem = "--button is 1 or 2";
    if (!problem.empty()) {
        // The message goes to err here; the caller returns 2 itself when this gives false.
        ArgumentError(err, "play", problem);
        return false;
    }
    // Text options left out read as empty, so each address field not given is empty.
    address.company = values["--company"];
    address.line1 = values["--line1"];
    address.line2 = values["--line2"];
    address.line3 = values["--line3"];
    address.town = values["--town"];
    address.county = values["--county"];
    address.postcode = values["--postcode"];
    address.country = values["--country"];
    window.focusProbeWanted = values.count("--focus-probe") != 0;
    // Positions left out read as 0.
    window.windowLeft = Number(values, "--window-left");
    window.windowTop = Number(values, "--window-top");
    window.focusLeft = Number(values, "--focus-left");
    window.focusTop = Number(values, "--focus-top");
    return true;
}

// Declared ahead of Play, which calls it; each build defines it below.
int PlayIntoFocusedWindow(const std::map<std::string, std::string>& values, const PlaybackAddress& address,
                          const PlaybackWindow& window, int button, std::ostream& out, std::ostream& err);

int Play(const Args& args, std::ostream& out, std::ostream& err) {
    std::map<std::string, std::string> values;
    PlaybackAddress address;
    PlaybackWindow window;
    int button = 1;
    if (!PlayRequest(args, values, address, window, button, err)) return 2;
    // The warnings about the definition's keys go to err before either the dry run or the real
    // playback.
    PrintKeyWarnings(DefinitionKeyWarnings(values["--definition"]), err);

    if (!values.count("--dry-run")) return PlayIntoFocusedWindow(values, address, window, button, out, err);

    // Each action goes on its own line to out; a stop reason goes to err but the status stays 0.
    const DryRun run = DryRunDefinition(values["--definition"], button, address, window);
    for (const auto& action : run.actions) out << action << "\n";
    if (!run.stopped.empty()) err << "kestro-tool play: " << run.stopped << "\n";
    return 0;
}

#ifdef _WIN32
// Waits --delay-ms (1000 unless told), time enough to put the keyboard focus into the target, then
// plays there with the real keyboard, clipboard, mouse and clock.
int PlayIntoFocusedWindow(const std::map<std::string, std::string>& values, const PlaybackAddress& address,
                          const PlaybackWindow& window, int button, std::ostream& out, std::ostream& err) {
    Win32Clock clock;
    win32::Win32Clipboard clipboard;
    win32::Win32Mouse mouse;
    win32::Win32KeyboardLayout layout;
    win32::Win32KeyboardInput input;
    win32::Win32ConsoleInput console;
    win32::Win32WindowTree windows;  // only to find the console in front; no target is watched
    // The wait is 1000 ms unless --delay-ms says otherwise; zero or a negative value means no
    // wait, and 2500 waits 2.5 seconds.
    const int delayMs = values.count("--delay-ms") ? Number(values, "--delay-ms") : 1000;
    clock.Sleep(delayMs > 0 ? delayMs / 1000.0 : 0.0);
    bool failed = false;
    // The key sender reports a SendKeys error with the keys it was sending and sets failed, and
    // its false tells the playback the keys did not go.
    PlaybackDesktop desktop{clock, clipboard, mouse,
                            [&](const std::string& keys) {
                                std::string error;
                                if (SendKeys(keys, false, layout, input, &error)) return true;
                                err << "kestro-tool play: " << error << " in '" << keys << "'\n";
                                failed = true;
                                return false;
                            },
                            win32::ProcessPendingMessages, &windows, &console};
    // at() cannot throw here: ParseArgs makes --definition required.
    const PlaybackResult result = PlayDefinition(values.at("--definition"), button, address, window, desktop);
    // A stop is reported with its detail in parentheses when there is one, and also makes the
    // status 1.
    if (result.stopped != PlaybackStop::None) {
        err << "kestro-tool play: " << PlaybackStopMessage(result.stopped)
            << (result.stopDetail.empty() ? "" : " (" + result.stopDetail + ")") << "\n";
        failed = true;
    }
    // The clipboard text the playback leaves is put on the clipboard after the playback is over.
    if (!result.clipboardText.empty()) {
        clipboard.SetText(result.clipboardText);
        out << "the address is on the clipboard\n";
    }
    // 1 when a key send failed or the playback stopped, else 0.
    return failed ? 1 : 0;
}
#else
int PlayIntoFocusedWindow(const std::map<std::string, std::string>&, const PlaybackAddress&,
                          const PlaybackWindow&, int, std::ostream&, std::ostream& err) {
    // Without the Windows build only the dry run works, so a real playback ends with status 2.
    err << "kestro-tool play: typing into a window needs the Windows build; use --dry-run\n";
    return 2;
}
#endif

}  // namespace kestro::tool
