// kestro-tool play: what the playback of a definition sends for an address, or the playback itself.
#include <cstdlib>
#include <map>
#include <ostream>

#include "commands.h"
#ifdef _WIN32
#include <windows.h>

#include "interfacing/send_keys.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_mouse.h"
#endif
#include "interfacing/playback.h"
#include "interfacing/playback_recorder.h"

namespace kestro::tool {

namespace {

const char* const kValueOptions[] = {"--definition", "--button",    "--company",     "--line1",
                                     "--line2",      "--line3",     "--town",        "--county",
                                     "--postcode",   "--country",   "--window-left", "--window-top",
                                     "--focus-left", "--focus-top", "--delay-ms"};
const char* const kFlagOptions[] = {"--dry-run", "--focus-probe"};

const char* const kUsage =
    "usage: kestro-tool play --definition DEF [--button 1|2] [--company ..] [--line1 ..] [--line2 ..]"
    " [--line3 ..] [--town ..] [--county ..] [--postcode ..] [--country ..] [--window-left X --window-top Y]"
    " [--focus-probe --focus-left X --focus-top Y] [--delay-ms N] [--dry-run]\n";

bool ParseArgs(const Args& args, std::map<std::string, std::string>& values, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool flag = false, valued = false;
        for (const char* o : kFlagOptions) flag = flag || args[i] == o;
        for (const char* o : kValueOptions) valued = valued || args[i] == o;
        if (flag) {
            values[args[i]] = "1";
        } else if (valued && i + 1 < args.size()) {
            values[args[i]] = args[i + 1];
            ++i;
        } else {
            err << "kestro-tool play: unexpected '" << args[i] << "'\n" << kUsage;
            return false;
        }
    }
    if (!values.count("--definition")) {
        err << "kestro-tool play: --definition is needed\n" << kUsage;
        return false;
    }
    return true;
}

int Number(const std::map<std::string, std::string>& values, const char* name) {
    auto it = values.find(name);
    return it == values.end() ? 0 : std::atoi(it->second.c_str());
}

}  // namespace

// Builds the address and window of the command line; shared by the dry run and the real run.
bool PlayRequest(const Args& args, std::map<std::string, std::string>& values, PlaybackAddress& address,
                 PlaybackWindow& window, int& button, std::ostream& err) {
    if (!ParseArgs(args, values, err)) return false;
    address.company = values["--company"];
    address.line1 = values["--line1"];
    address.line2 = values["--line2"];
    address.line3 = values["--line3"];
    address.town = values["--town"];
    address.county = values["--county"];
    address.postcode = values["--postcode"];
    address.country = values["--country"];
    window.focusProbeWanted = values.count("--focus-probe") != 0;
    window.windowLeft = Number(values, "--window-left");
    window.windowTop = Number(values, "--window-top");
    window.focusLeft = Number(values, "--focus-left");
    window.focusTop = Number(values, "--focus-top");
    button = values.count("--button") ? Number(values, "--button") : 1;
    if (button != 1 && button != 2) {
        err << "kestro-tool play: --button is 1 or 2\n";
        return false;
    }
    return true;
}

int PlayIntoFocusedWindow(const std::map<std::string, std::string>& values, const PlaybackAddress& address,
                          const PlaybackWindow& window, int button, std::ostream& out, std::ostream& err);

int Play(const Args& args, std::ostream& out, std::ostream& err) {
    std::map<std::string, std::string> values;
    PlaybackAddress address;
    PlaybackWindow window;
    int button = 1;
    if (!PlayRequest(args, values, address, window, button, err)) return 2;

    if (!values.count("--dry-run")) return PlayIntoFocusedWindow(values, address, window, button, out, err);

    PlaybackRecorder recorder;
    PlaybackDesktop desktop = recorder.Desktop();
    const PlaybackResult result = PlayDefinition(values["--definition"], button, address, window, desktop);
    for (const auto& action : recorder.Actions()) out << action << "\n";
    // The means that hands the address to the user: the caller puts the text on the clipboard.
    if (!result.clipboardText.empty()) {
        recorder.SetText(result.clipboardText);
        out << recorder.Actions().back() << "\n";
    }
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
    const int delayMs = values.count("--delay-ms") ? Number(values, "--delay-ms") : 1000;
    clock.Sleep(delayMs > 0 ? delayMs / 1000.0 : 0.0);
    bool failed = false;
    PlaybackDesktop desktop{clock, clipboard, mouse,
                            [&](const std::string& keys) {
                                std::string error;
                                if (SendKeys(keys, false, layout, input, &error)) return true;
                                err << "kestro-tool play: " << error << " in '" << keys << "'\n";
                                failed = true;
                                return false;
                            },
                            [] {
                                MSG msg;
                                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                                    TranslateMessage(&msg);
                                    DispatchMessageW(&msg);
                                }
                            }};
    const PlaybackResult result = PlayDefinition(values.at("--definition"), button, address, window, desktop);
    if (!result.clipboardText.empty()) {
        clipboard.SetText(result.clipboardText);
        out << "the address is on the clipboard\n";
    }
    return failed ? 1 : 0;
}
#else
int PlayIntoFocusedWindow(const std::map<std::string, std::string>&, const PlaybackAddress&,
                          const PlaybackWindow&, int, std::ostream&, std::ostream& err) {
    err << "kestro-tool play: typing into a window needs the Windows build; use --dry-run\n";
    return 2;
}
#endif

}  // namespace kestro::tool
