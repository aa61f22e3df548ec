/*
 * Builds the text descriptions of the desktop that definitions are matched against: the running
 * applications, the title of the window in front, and a walk of that window's child tree.
 * CollectWindowInformation fills a WindowInformation with these texts in upper case. One overload
 * first waits for Ctrl to be released. WindowInformationText lays the texts out for reading, and
 * ShowWindowInformation writes them to a file in the temporary folder and hands that file to a
 * caller-given opener. Every text is cut to a character limit without splitting a UTF-8 character.
 */
#include "interfacing/window_description.h"

#include "common/files.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/system_info.h"
#include "platform/virtual_keys.h"

namespace kestro {
namespace {

// Every line these descriptions write ends with CR LF.
const char* const kCrLf = "\r\n";

// Deeper nesting than any real window tree has; a tree that changes under the walk can't make
// it recurse without end.
constexpr int kMaxTreeDepth = 256;

// The first maxChars characters (code points) of a UTF-8 text.
std::string CutToChars(const std::string& text, std::size_t maxChars) {
    // Counts lead bytes (those not of the form 10xxxxxx) and cuts just before the first lead byte
    // past the limit. So "héllo" cut to 2 characters gives "hé", three bytes, and no character is
    // ever split.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {  // a character starts here
            if (chars == maxChars) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

std::string WithoutControlChars(const std::string& text) {
    // Drops bytes below 32, such as tab, CR and LF. Bytes of 128 and above are kept, so UTF-8 text
    // passes through.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 32) out.push_back(c);
    }
    return out;
}

bool ContainsFocusMarker(const std::string& text) {
    static const char kMarker[] = "zxz";
    // Any window whose text holds these three letters, in any case, is taken as the focus.
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < 3 && LowerAsciiChar(text[i + k]) == kMarker[k]) ++k;
        if (k == 3) return true;
    }
    return false;
}

// Walks the tree depth first and builds result_ as it goes. Run moves result_ out, so each walk
// object serves one run.
class FocusTreeWalk {
public:
    explicit FocusTreeWalk(WindowTree& tree) : tree_(tree) {}

    FocusTreeDescription Run(WindowId root) {
        // The root itself is not listed; its children are at level 1.
        if (root != kNoWindow) Children(root, 1, false);
        return std::move(result_);
    }

private:
    void Children(WindowId parent, int level, bool inside) {
        // Stops descending past the depth bound, so a looping tree still ends.
        if (level > kMaxTreeDepth) return;
        for (WindowId child : tree_.ChildrenOf(parent)) Window(child, level, inside);
    }

    void Window(WindowId window, int level, bool inside) {
        const std::string text = WindowTextOf(tree_, window);
        if (text.empty()) {
            // A window without text is not listed, but its children are, one level deeper.
            Children(window, level + 1, inside);
            return;
        }
        // Three spaces for each level: a window at level 2 is written with 6 spaces plus 4, as "
        // <WIN_OK>  ".
        const std::string indent(static_cast<std::size_t>(level) * 3, ' ');
        const auto facts = tree_.FactsOf(window);

        // Every window with text enters treeText, with no closing tag, whether or not it lies
        // inside a captioned window.
        result_.treeText += indent + "    <WIN_" + text + ">  " + kCrLf;
        if (ContainsFocusMarker(text)) {
            // A later marked window overwrites the focus point, so the last one in walk order
            // wins.
            result_.treeText += std::string("FOCUS") + kCrLf;
            // A window gone before its corner was read leaves the focus where it was.
            if (facts) result_.focus = FocusTreeDescription::Point{facts->rect.left, facts->rect.top};
        }

        const bool captioned = facts && (facts->style & kStyleCaption) == kStyleCaption;
        if (captioned) {
            // Only the first captioned window becomes childTitle and turns inside on for its
            // subtree. A later captioned window passes on the state it was given. Captioned
            // windows never enter childText.
            if (result_.childTitle.empty()) {
                result_.childTitle = text;
                Children(window, level + 1, true);
            } else {
                Children(window, level + 1, inside);
            }
            return;
        }
        if (!inside) {
            Children(window, level + 1, false);
            return;
        }
        // Inside a captioned subtree, an opening and a closing tag wrap each texted window's
        // descendants; the closing tag has no extra four spaces.
        result_.childText += indent + "    <WIN_" + text + ">" + kCrLf;
        Children(window, level + 1, true);
        result_.childText += indent + "</WIN_" + text + ">" + kCrLf;
    }

    WindowTree& tree_;
    FocusTreeDescription result_;
};

}  // namespace

std::string WindowTextOf(WindowTree& tree, WindowId window) {
    if (window == kNoWindow) return {};
    // The limit is passed to TextOf and then applied again in characters.
    return CutToChars(tree.TextOf(window, kWindowTextLimit), kWindowTextLimit);
}

std::string ForegroundWindowText(WindowTree& tree, int& left, int& top) {
    // Zeroed first, so left and top read 0 when there is no foreground window or its facts are
    // missing.
    left = 0;
    top = 0;
    const WindowId window = tree.ForegroundWindow();
    if (window == kNoWindow) return {};
    if (const auto facts = tree.FactsOf(window)) {
        left = facts->rect.left;
        top = facts->rect.top;
    }
    return CutToChars(tree.TitleOf(window, kWindowTextLimit), kWindowTextLimit);
}

std::string RunningAppsText(WindowTree& tree) {
    std::string apps;
    int listed = 0;
    for (WindowId window : tree.TopLevelWindows()) {
        const auto facts = tree.FactsOf(window);
        if (!facts || !facts->visible || facts->parent != kNoWindow) continue;
        // A visible window with no parent counts as an application when it is unowned and not a
        // tool window, or when it is owned and has the app-window style.
        const bool application = facts->owner == kNoWindow ? (facts->exStyle & kExStyleToolWindow) == 0
                                                           : (facts->exStyle & kExStyleAppWindow) != 0;
        if (!application) continue;
        const std::string title =
            WithoutControlChars(CutToChars(tree.TitleOf(window, kAppTitleLimit), kAppTitleLimit));
        if (title.empty()) continue;
        ++listed;
        // Numbers count only listed windows, so the text reads ":App 1:<title>:App 2:<title>" with
        // no gaps, and it ends after kRunningAppsListed entries.
        apps += ":App " + std::to_string(listed) + ":" + title;
        if (listed == kRunningAppsListed) break;
    }
    return apps;
}

WindowId WindowUserWorksIn(WindowTree& tree, WindowId remembered) {
    const auto workedIn = [&tree](WindowId window) {
        const auto facts = tree.FactsOf(window);
        return facts && facts->visible && facts->parent == kNoWindow && (facts->exStyle & kExStyleToolWindow) == 0 &&
               !tree.TitleOf(window, kAppTitleLimit).empty();
    };
    // The remembered window is kept while it still qualifies; otherwise the first qualifying
    // window in TopLevelWindows order is chosen.
    if (remembered != kNoWindow && workedIn(remembered)) return remembered;
    for (WindowId window : tree.TopLevelWindows()) {
        if (workedIn(window)) return window;
    }
    return kNoWindow;
}

FocusTreeDescription DescribeFocusTree(WindowTree& tree, WindowId root) {
    return FocusTreeWalk(tree).Run(root);
}

bool TargetInFront(WindowTree& tree, WindowId target) {
    // An owner chain is short; the bound keeps a cycle reported by a broken tree from looping.
    constexpr int kLongestOwnerChain = 16;
    WindowId window = tree.ForegroundWindow();
    // True when the target is the foreground window or one of its owners, within 16 steps; missing
    // facts end the search with false.
    for (int depth = 0; window != kNoWindow && depth < kLongestOwnerChain; ++depth) {
        if (window == target) return true;
        const auto facts = tree.FactsOf(window);
        if (!facts) return false;
        window = facts->owner;
    }
    return false;
}

void CollectWindowInformation(WindowTree& tree, WindowInformation& info) {
    info.TargetWindow = tree.ForegroundWindow();
    info.RunningApps = UpperCaseText(RunningAppsText(tree));
    info.ForegroundTitle = UpperCaseText(TrimBlanks(ForegroundWindowText(tree, info.WindowLeft, info.WindowTop)));
    info.ChildTitle.clear();
    info.ChildText.clear();
    // The tree text is upper-cased but not trimmed, unlike the child title and child text.
    FocusTreeDescription described = DescribeFocusTree(tree, tree.ForegroundWindow());
    info.FirstWindowText = UpperCaseText(described.treeText);
    info.ChildTitle = UpperCaseText(TrimBlanks(described.childTitle));
    info.ChildText = UpperCaseText(TrimBlanks(described.childText));
    // Without a marked window, FocusLeft and FocusTop keep whatever values they held.
    if (described.focus) {
        info.FocusLeft = described.focus->left;
        info.FocusTop = described.focus->top;
    }
}

bool WaitForKeyRelease(const KeyDownFn& isKeyDown, int virtualKey, Clock& clock, double limitSeconds) {
    const double deadline = clock.MonotonicSeconds() + limitSeconds;
    // Polls every 5 ms. A key already up returns true without sleeping; a key still down at the
    // deadline returns false, and with a limit of 0 it does so at once.
    while (isKeyDown(virtualKey)) {
        if (clock.MonotonicSeconds() >= deadline) return false;
        clock.Sleep(0.005);
    }
    return true;
}

void CollectWindowInformation(WindowTree& tree, WindowInformation& info, const KeyDownFn& isKeyDown,
                              Clock& clock) {
    // The result is ignored: collection goes ahead whether or not Ctrl was released in time.
    WaitForKeyRelease(isKeyDown, kVkControl, clock);
    CollectWindowInformation(tree, info);
}

std::string WindowInformationText(const WindowInformation& info) {
    const std::string lines[] = {
        "Tip Ctrl+C to copy, Ctrl+V to Paste",
        "",
        "Applications running must contain:" + info.RunningApps,
        "Application Title:" + info.ForegroundTitle,
        "Focus child window name:" + info.ChildTitle,
        "Focus child window text:",
        "------------------",
        info.ChildText,
        "",
        "Any text in first window:",
        "-------------------------",
        "",
        info.FirstWindowText,
        "",
    };
    std::string text;
    // ChildText and FirstWindowText hold CR LF lines of their own, and each is still followed by
    // one more CR LF.
    for (const auto& line : lines) text += line + kCrLf;
    return text;
}

std::string ShowWindowInformation(const WindowInformation& info, FileSystem& files, SystemInfo& system,
                                  const OpenFileFn& openFile) {
    // The dump goes to the user's temporary folder, where a standard user may always write; with
    // no such folder it is not written at all rather than into the root of the current drive.
    const std::string folder = system.TempFolder();
    // Returns empty when there is no temporary folder or the write fails; otherwise it returns the
    // path, after opening the file when an opener is given.
    if (folder.empty()) return {};
    const std::string path = PathIn(folder, kWindowInformationFileName);
    if (!files.WriteAtomically(path, WindowInformationText(info))) return {};
    if (openFile) openFile(path);
    return path;
}

}  // namespace kestro
