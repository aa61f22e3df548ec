/*
 * Checks the window-description functions against a FakeWindowTree, whose windows, styles,
 * rectangles, owners and vanishing are all set by the test. AddForeground and AddTree build a
 * foreground window with a nested child tree. Line, TreeLine, Open and Close build the exact text
 * lines those functions should return. The tests cover the focus tree walk, the
 * running-applications list, the choice of the window the user works in, and the upper-cased and
 * trimmed WindowInformation. They also cover waiting for Ctrl to be released, on a FakeClock, and
 * writing the results file.
 */
#include "interfacing/window_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_system_info.h"
#include "platform/fake/fake_window_tree.h"
#include "platform/virtual_keys.h"

namespace kestro {
namespace {

constexpr std::uint32_t kCaption = kStyleCaption;
// The "Before" case checks that a window with only this bit is not taken as the captioned child.
constexpr std::uint32_t kBorder = 0x00800000;  // one of the two caption bits, as a bordered field has

// A window below the foreground window, with its children.
struct Win {
    std::string text;
    std::uint32_t style = 0;
    std::vector<Win> children = {};
    WindowRect rect = {};
};

// Depth first: each window is added under parent, then its own children under the id the fake
// returned, keeping the listed sibling order.
void AddTree(FakeWindowTree& tree, WindowId parent, const std::vector<Win>& windows) {
    for (const Win& w : windows) {
        FakeWindowTree::Window window;
        window.text = w.text;
        window.style = w.style;
        window.rect = w.rect;
        AddTree(tree, tree.AddChild(parent, window), w.children);
    }
}

// The foreground window is captioned and placed at left 40, top 30, the corner the later tests
// expect.
WindowId AddForeground(FakeWindowTree& tree, const std::string& title, const std::vector<Win>& children) {
    FakeWindowTree::Window window;
    window.text = title;
    window.style = kCaption;
    window.rect = {40, 30, 840, 630};
    const WindowId fg = tree.AddTopLevel(window);
    tree.SetForeground(fg);
    AddTree(tree, fg, children);
    return fg;
}

// level*3 blanks, then four more, then the tag and end. Level 1 "Customer" with end "  " gives
// seven blanks, "<WIN_Customer>", two blanks and CRLF.
std::string Line(int level, const std::string& text, const std::string& end) {
    return std::string(static_cast<std::size_t>(level) * 3, ' ') + "    <WIN_" + text + ">" + end + "\r\n";
}
// Tree-text lines end in two blanks. Child-text opening lines end in none.
std::string TreeLine(int level, const std::string& text) { return Line(level, text, "  "); }
std::string Open(int level, const std::string& text) { return Line(level, text, ""); }
// A closing line gets only level*3 blanks, so Close(2, "Name") starts with six.
std::string Close(int level, const std::string& text) {
    return std::string(static_cast<std::size_t>(level) * 3, ' ') + "</WIN_" + text + ">\r\n";
}

struct TreeCase {
    const char* name;
    std::vector<Win> children;
    std::string treeText;
    std::string childTitle;
    std::string childText;
};

// Each case hangs its windows under a captioned foreground window titled "Target". The case then
// compares the tree text, the child title and the child text.
TEST(DescribeFocusTree, DescribesTheTreeBelowTheForegroundWindow) {
    const std::string longText(1500, 'x');
    // The cases show the rules of the walk. A window with no text adds no line, but its children
    // keep their true depth. Only the first captioned window that has text becomes the child
    // title. The marker zxz, in any letter case, puts "FOCUS" right after that window's line and
    // before its children. Texts are cut to 1024 characters.
    const std::vector<TreeCase> cases = {
        {"direct children are level 1 and the foreground window gives no line",
         {{"Customer"}, {"Phone"}},
         TreeLine(1, "Customer") + TreeLine(1, "Phone"),
         "",
         ""},
        {"a window without text gives no line but its children are walked at their depth",
         {{"", 0, {{"Deep"}}}},
         TreeLine(2, "Deep"),
         "",
         ""},
        {"the first captioned window is the child title and its contents the child text",
         {{"Before", kBorder}, {"Details", kCaption, {{"Name"}, {"Street", 0, {{"Inner"}}}}}, {"After"}},
         TreeLine(1, "Before") + TreeLine(1, "Details") + TreeLine(2, "Name") + TreeLine(2, "Street") +
             TreeLine(3, "Inner") + TreeLine(1, "After"),
         "Details",
         Open(2, "Name") + Close(2, "Name") + Open(2, "Street") + Open(3, "Inner") + Close(3, "Inner") +
             Close(2, "Street")},
        {"a second captioned window changes neither the child title nor the child text",
         {{"Details", kCaption, {{"Name"}}}, {"Other", kCaption, {{"Secret"}}}},
         TreeLine(1, "Details") + TreeLine(2, "Name") + TreeLine(1, "Other") + TreeLine(2, "Secret"),
         "Details",
         Open(2, "Name") + Close(2, "Name")},
        {"a captioned window inside the first gives no child-text line but its contents do",
         {{"Details", kCaption, {{"Panel", kCaption, {{"Field"}}}}}},
         TreeLine(1, "Details") + TreeLine(2, "Panel") + TreeLine(3, "Field"),
         "Details",
         Open(3, "Field") + Close(3, "Field")},
        {"a captioned window without text is not the child title",
         {{"", kCaption, {{"Name"}}}, {"Details", kCaption, {{"Street"}}}},
         TreeLine(2, "Name") + TreeLine(1, "Details") + TreeLine(2, "Street"),
         "Details",
         Open(2, "Street") + Close(2, "Street")},
        {"the marker in any case adds a FOCUS line after the window's own line",
         {{"Details", kCaption, {{"Name ZxZ", 0, {{"Below"}}}}}},
         TreeLine(1, "Details") + TreeLine(2, "Name ZxZ") + "FOCUS\r\n" + TreeLine(3, "Below"),
         "Details",
         Open(2, "Name ZxZ") + Open(3, "Below") + Close(3, "Below") + Close(2, "Name ZxZ")},
        {"a text longer than 1024 characters is cut to 1024",
         {{longText}},
         TreeLine(1, std::string(1024, 'x')),
         "",
         ""},
    };
    // Each case gets a fresh tree, and SCOPED_TRACE names the failing case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowTree tree;
        const WindowId fg = AddForeground(tree, "Target", c.children);
        const FocusTreeDescription d = DescribeFocusTree(tree, fg);
        EXPECT_EQ(d.treeText, c.treeText);
        EXPECT_EQ(d.childTitle, c.childTitle);
        EXPECT_EQ(d.childText, c.childText);
    }
}

// The focus is the left and top of the window whose text holds the marker: "Street zxz" at 110,
// 220.
TEST(DescribeFocusTree, FocusIsTheCornerOfTheWindowWithTheMarker) {
    FakeWindowTree tree;
    const WindowId fg = AddForeground(
        tree, "Target", {{"Name", 0, {}, {10, 20, 200, 40}}, {"Street zxz", 0, {}, {110, 220, 300, 240}}});
    const auto d = DescribeFocusTree(tree, fg);
    ASSERT_TRUE(d.focus.has_value());
    EXPECT_EQ(d.focus->left, 110);
    EXPECT_EQ(d.focus->top, 220);

    // With no marker anywhere, focus stays empty.
    FakeWindowTree plain;
    EXPECT_FALSE(DescribeFocusTree(plain, AddForeground(plain, "Target", {{"Name"}})).focus.has_value());
}

// The vanished "Details" gives no line, no child title and no line for its child "Inner", yet
// "After" is still described.
TEST(DescribeFocusTree, AVanishedWindowGivesNoTextAndTheWalkGoesOn) {
    FakeWindowTree tree;
    const WindowId fg = AddForeground(tree, "Target", {{"Details", kCaption}, {"After"}});
    const auto children = tree.ChildrenOf(fg);
    FakeWindowTree::Window inner;
    inner.text = "Inner";
    tree.AddChild(children[0], inner);
    tree.Vanish(children[0]);

    const auto d = DescribeFocusTree(tree, fg);
    EXPECT_EQ(d.treeText, TreeLine(1, "After"));
    EXPECT_EQ(d.childTitle, "");
    EXPECT_EQ(d.childText, "");
    // No window at all gives empty tree text.
    EXPECT_EQ(DescribeFocusTree(tree, kNoWindow).treeText, "");
}

// A visible, captioned top-level window. Optional arguments give an extended style, an owner and
// hidden state.
FakeWindowTree::Window TopLevel(const std::string& title, std::uint32_t exStyle = 0,
                                WindowId owner = kNoWindow, bool visible = true) {
    FakeWindowTree::Window w;
    w.text = title;
    w.style = kCaption;
    w.exStyle = exStyle;
    w.owner = owner;
    w.visible = visible;
    return w;
}

TEST(RunningAppsText, ListsTheFirstThreeApplicationWindowsInZOrder) {
    struct Case {
        const char* name;
        std::vector<FakeWindowTree::Window> windows;  // topmost first
        std::string expected;
    };
    const WindowId first = 1;  // stands for the first window of the case
    // The first top-level window added is the topmost and is listed as App 1. Tool windows, hidden
    // windows, untitled windows and owned windows without kExStyleAppWindow take no number. The
    // numbers stay consecutive, and only three applications are listed. Control characters are
    // dropped, and 300 characters read as 249.
    const std::vector<Case> cases = {
        {"nothing on the desktop", {}, ""},
        {"two applications without separator", {TopLevel("Mail"), TopLevel("CRM")}, ":App 1:Mail:App 2:CRM"},
        {"only the first three of four",
         {TopLevel("One"), TopLevel("Two"), TopLevel("Three"), TopLevel("Four")},
         ":App 1:One:App 2:Two:App 3:Three"},
        {"a tool window without owner is left out",
         {TopLevel("Main"), TopLevel("Palette", kExStyleToolWindow), TopLevel("Other")},
         ":App 1:Main:App 2:Other"},
        {"an owned window counts only with the application style",
         {TopLevel("Main"), TopLevel("Owned dialog", 0, first),
          TopLevel("Owned app", kExStyleAppWindow, first)},
         ":App 1:Main:App 2:Owned app"},
        {"hidden and untitled windows take no number",
         {TopLevel("Hidden", 0, kNoWindow, false), TopLevel(""), TopLevel("Shown")},
         ":App 1:Shown"},
        {"control characters are dropped from a title", {TopLevel("Line\tone\r\n")}, ":App 1:Lineone"},
        {"a title is read up to 249 characters",
         {TopLevel(std::string(300, 'T'))},
         ":App 1:" + std::string(249, 'T')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowTree tree;
        WindowId firstId = kNoWindow;
        for (auto w : c.windows) {
            // Ids are known only once added, so the placeholder owner becomes the id the fake gave
            // the first window.
            if (w.owner == first) w.owner = firstId;
            const WindowId id = tree.AddTopLevel(w);
            if (firstId == kNoWindow) firstId = id;
        }
        EXPECT_EQ(RunningAppsText(tree), c.expected);
    }
}

TEST(RunningAppsText, AVanishedWindowIsLeftOut) {
    FakeWindowTree tree;
    // The vanished window is added first, so it is the topmost, and "Here" still becomes App 1.
    tree.Vanish(tree.AddTopLevel(TopLevel("Gone")));
    tree.AddTopLevel(TopLevel("Here"));
    EXPECT_EQ(RunningAppsText(tree), ":App 1:Here");
}

TEST(WindowUserWorksIn, TheRememberedWindowOrTheTopmostTitledWindowBelowTheTaskBar) {
    struct Case {
        const char* name;
        std::vector<FakeWindowTree::Window> windows;  // topmost first
        int remembered;                               // index into windows; -1 for none
        int expected;                                 // index into windows; -1 for kNoWindow
    };
    const FakeWindowTree::Window taskBar = TopLevel("", kExStyleToolWindow);
    // A remembered application or owned dialog is returned as it is. When the remembered window is
    // the task bar, or nothing is remembered, the topmost titled, visible, non-tool window is
    // taken: index 4 "Mail" and index 1 "CRM". A desktop with only the task bar gives kNoWindow.
    const std::vector<Case> cases = {
        {"the remembered application", {TopLevel("Mail"), TopLevel("CRM")}, 1, 1},
        {"a dialog the user works in counts", {TopLevel("Save as", 0, 1), TopLevel("Editor")}, 0, 0},
        {"the task bar remembered gives the application below it",
         {taskBar, TopLevel("Palette", kExStyleToolWindow), TopLevel("Hidden", 0, kNoWindow, false), TopLevel(""),
          TopLevel("Mail"), TopLevel("CRM")},
         0, 4},
        {"nothing remembered gives the topmost", {taskBar, TopLevel("CRM")}, -1, 1},
        {"a desktop of tool windows gives none", {taskBar}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowTree tree;
        std::vector<WindowId> ids;
        for (auto w : c.windows) {
            if (w.owner != kNoWindow) w.owner = 0x9999;  // owned by a window the case leaves out
            ids.push_back(tree.AddTopLevel(w));
        }
        // Maps the case's -1 to kNoWindow and any other index to the id of that window.
        const auto at = [&](int i) { return i < 0 ? kNoWindow : ids[static_cast<std::size_t>(i)]; };
        EXPECT_EQ(WindowUserWorksIn(tree, at(c.remembered)), at(c.expected));
    }
}

TEST(ForegroundWindowText, TitleAndCornerOfTheForegroundWindow) {
    FakeWindowTree tree;
    // With no foreground window the text is empty, and left and top, set to -1 here, are reset to
    // 0.
    int left = -1, top = -1;
    EXPECT_EQ(ForegroundWindowText(tree, left, top), "");
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);

    AddForeground(tree, " Sales - Contact ", {});
    // The title comes back untrimmed, and the corner is the foreground rectangle's 40, 30.
    EXPECT_EQ(ForegroundWindowText(tree, left, top), " Sales - Contact ");
    EXPECT_EQ(left, 40);
    EXPECT_EQ(top, 30);

    tree.Vanish(tree.ForegroundWindow());
    EXPECT_EQ(ForegroundWindowText(tree, left, top), "");
}

// "Café Mail" is added before the foreground window, so it comes first as App 1. Upper-casing
// covers é, while ß stays ß. ForegroundTitle is trimmed, but the same title inside RunningApps
// keeps its blanks. Blanks inside the tree text, as in "  NAME ZXZ", are kept too.
TEST(CollectWindowInformation, UpperCasesAndTrimsTheTexts) {
    FakeWindowTree tree;
    tree.AddTopLevel(TopLevel("Café Mail"));
    AddForeground(
        tree, "  Customer détails  ",
        {{"Contact", kCaption, {{"  name zxz", 0, {}, {70, 90, 300, 110}}, {"Straße"}}}, {"Notes"}});
    WindowInformation info;
    CollectWindowInformation(tree, info);

    EXPECT_EQ(info.RunningApps, ":APP 1:CAFÉ MAIL:APP 2:  CUSTOMER DÉTAILS  ");
    EXPECT_EQ(info.ForegroundTitle, "CUSTOMER DÉTAILS");
    EXPECT_EQ(info.WindowLeft, 40);
    EXPECT_EQ(info.WindowTop, 30);
    EXPECT_EQ(info.ChildTitle, "CONTACT");
    // Trimming takes the blanks before the first line of the child text.
    EXPECT_EQ(info.ChildText,
              "<WIN_  NAME ZXZ>\r\n" + Close(2, "  NAME ZXZ") + Open(2, "STRAßE") + Close(2, "STRAßE"));
    EXPECT_EQ(info.FirstWindowText, TreeLine(1, "CONTACT") + TreeLine(2, "  NAME ZXZ") + "FOCUS\r\n" +
                                        TreeLine(2, "STRAßE") + TreeLine(1, "NOTES"));
    EXPECT_EQ(info.FocusLeft, 70);
    EXPECT_EQ(info.FocusTop, 90);
}

// The child title and text from an earlier call are cleared. The focus corner 5, 6 survives
// because no window carries the marker. An empty desktop empties the title, tree text and
// application list.
TEST(CollectWindowInformation, StartsAfreshButKeepsTheFocusWhenNoWindowHasTheMarker) {
    WindowInformation info;
    info.ChildTitle = "OLD";
    info.ChildText = "OLD";
    info.FocusLeft = 5;
    info.FocusTop = 6;
    FakeWindowTree tree;
    AddForeground(tree, "Target", {{"Plain"}});
    CollectWindowInformation(tree, info);
    EXPECT_EQ(info.ChildTitle, "");
    EXPECT_EQ(info.ChildText, "");
    EXPECT_EQ(info.FirstWindowText, TreeLine(1, "PLAIN"));
    EXPECT_EQ(info.FocusLeft, 5);
    EXPECT_EQ(info.FocusTop, 6);

    FakeWindowTree empty;
    CollectWindowInformation(empty, info);
    EXPECT_EQ(info.ForegroundTitle, "");
    EXPECT_EQ(info.FirstWindowText, "");
    EXPECT_EQ(info.RunningApps, "");
}

// Three looks see the key down and the fourth sees it up, so there are four looks at virtual key
// 17 with a 5 ms sleep between each pair, three sleeps in all.
TEST(WaitForKeyRelease, LooksEvery5msUntilTheKeyIsUp) {
    FakeClock clock;
    int looks = 0;
    std::vector<int> keys;
    const KeyDownFn releasedOnFourthLook = [&](int vk) {
        keys.push_back(vk);
        return ++looks < 4;
    };
    EXPECT_TRUE(WaitForKeyRelease(releasedOnFourthLook, kVkControl, clock));
    EXPECT_EQ(clock.Sleeps(), (std::vector<double>{0.005, 0.005, 0.005}));
    EXPECT_EQ(keys, (std::vector<int>{17, 17, 17, 17}));
}

// With the key always down, the wait stops after the 2.0-second limit and returns false. The
// elapsed time lands within one 5 ms step of 2.0.
TEST(WaitForKeyRelease, GivesUpOnAStuckKey) {
    FakeClock clock;
    const double start = clock.MonotonicSeconds();
    EXPECT_FALSE(WaitForKeyRelease([](int) { return true; }, kVkControl, clock, 2.0));
    EXPECT_NEAR(clock.MonotonicSeconds() - start, 2.0, 0.006);
}

TEST(CollectWindowInformation, WaitsForCtrlBeforeLooking) {
    FakeClock clock;
    FakeWindowTree tree;
    bool ctrlDown = true;
    WindowInformation info;
    // The foreground window appears while Ctrl is still held: the description must see it.
    CollectWindowInformation(
        tree, info,
        [&](int) {
            if (ctrlDown && clock.Sleeps().size() == 2) {
                AddForeground(tree, "Late", {});
                ctrlDown = false;
            }
            return ctrlDown;
        },
        clock);
    EXPECT_EQ(info.ForegroundTitle, "LATE");
}

// Holds only texts. The focus corner keeps its default.
WindowInformation SampleInformation() {
    WindowInformation info;
    info.RunningApps = ":APP 1:MAIL";
    info.ForegroundTitle = "MAIL";
    info.ChildTitle = "CONTACT";
    info.ChildText = "<WIN_NAME>\r\n      </WIN_NAME>\r\n";
    info.FirstWindowText = TreeLine(1, "CONTACT");
    return info;
}

// The file is named results.txt in the system temp folder and is opened exactly once. The layout
// puts an extra blank line after the child text and after the tree text. The tree line for CONTACT
// keeps its seven leading blanks and two trailing ones.
TEST(ShowWindowInformation, WritesTheLayoutToTheTempFolderAndOpensIt) {
    FakeFileSystem files;
    FakeSystemInfo system;
    std::vector<std::string> opened;
    const std::string path = ShowWindowInformation(SampleInformation(), files, system,
                                                   [&](const std::string& p) { opened.push_back(p); });

    EXPECT_EQ(path, system.temp + "\\results.txt");
    EXPECT_EQ(opened, std::vector<std::string>{path});
    EXPECT_EQ(files.Get(path),
              "Tip Ctrl+C to copy, Ctrl+V to Paste\r\n"
              "\r\n"
              "Applications running must contain::APP 1:MAIL\r\n"
              "Application Title:MAIL\r\n"
              "Focus child window name:CONTACT\r\n"
              "Focus child window text:\r\n"
              "------------------\r\n"
              "<WIN_NAME>\r\n      </WIN_NAME>\r\n\r\n"
              "\r\n"
              "Any text in first window:\r\n"
              "-------------------------\r\n"
              "\r\n"
              "       <WIN_CONTACT>  \r\n\r\n"
              "\r\n");
}

// A failed write, or an empty temp folder, gives an empty path and opens nothing. In the second
// call no file is written at all.
TEST(ShowWindowInformation, OpensNothingWhenTheFileCantBeWritten) {
    FakeFileSystem files;
    FakeSystemInfo system;
    int opened = 0;
    const auto count = [&](const std::string&) { ++opened; };

    files.FailWrites(true);
    EXPECT_EQ(ShowWindowInformation(SampleInformation(), files, system, count), "");

    files.FailWrites(false);
    system.temp = "";
    EXPECT_EQ(ShowWindowInformation(SampleInformation(), files, system, count), "");
    EXPECT_TRUE(files.All().empty());
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace kestro
