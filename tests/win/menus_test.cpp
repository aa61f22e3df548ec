// The lookup window's menu as the program carries it: every "Help >> ..." path the tips and the
// program's messages send users to is an entry of it, and every entry has an access key.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "../../app/control_ids.h"
#include "lookup/credit_status.h"
#include "lookup/tips.h"
#include "platform/window_timers.h"
#include "program_runner.h"

namespace kestro::testing {
namespace {

class NoTimers : public WindowTimers {
public:
    void Start(int, unsigned) override {}
    void Stop(int) override {}
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Every entry's path ("Help >> How do I >> Install on another computer", access-key marks taken out);
// entries without an access key are listed in unmarked.
void CollectPaths(HMENU menu, const std::string& prefix, std::set<std::string>& paths,
                  std::vector<std::string>& unmarked) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        if (GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION) == 0) continue;  // a separator
        const std::string raw = win32::ToUtf8(text);
        std::string plain;
        for (char c : raw) {
            if (c != '&') plain += c;
        }
        const std::string path = prefix.empty() ? plain : prefix + " >> " + plain;
        if (raw.find('&') == std::string::npos) unmarked.push_back(path);
        paths.insert(path);
        if (HMENU sub = GetSubMenu(menu, i)) CollectPaths(sub, path, paths, unmarked);
    }
}

// The menu paths a text sends the user to: 'Help >> A >> B', up to the closing quote or the end.
std::vector<std::string> NamedPaths(const std::string& text) {
    std::vector<std::string> paths;
    for (std::size_t at = text.find("'Help >>"); at != std::string::npos; at = text.find("'Help >>", at + 1)) {
        const std::size_t end = text.find('\'', at + 1);
        std::string path = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        std::string joined;
        for (std::size_t start = 0;;) {
            const std::size_t sep = path.find(">>", start);
            joined += (joined.empty() ? "" : " >> ") + Trim(path.substr(start, sep == std::string::npos ? sep : sep - start));
            if (sep == std::string::npos) break;
            start = sep + 2;
        }
        paths.push_back(joined);
    }
    return paths;
}

TEST(LookupWindowMenu, EveryPathTheTipsNameExistsAndEveryEntryHasAnAccessKey) {
    HMODULE program = LoadLibraryExW(LookupProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    HMENU menu = LoadMenuW(program, MAKEINTRESOURCEW(IDR_MAINMENU));
    ASSERT_NE(menu, nullptr);
    std::set<std::string> paths;
    std::vector<std::string> unmarked;
    CollectPaths(menu, "", paths, unmarked);
    DestroyMenu(menu);
    FreeLibrary(program);
    EXPECT_TRUE(unmarked.empty()) << "without an access key: " << unmarked.front();

    TipList tips;
    LookupWindowState window;
    NoTimers timers;
    StartTips(tips, {"Kestro", "Postcode", "Notepad"}, window, timers);
    std::vector<std::string> texts(tips.Slots.begin(), tips.Slots.end());
    texts.push_back(UninstallMessage("C:\\Kestro"));
    int named = 0;
    for (const std::string& text : texts) {
        for (const std::string& path : NamedPaths(text)) {
            ++named;
            EXPECT_TRUE(paths.count(path)) << "\"" << path << "\" is not a menu entry (named in: " << text << ")";
        }
    }
    EXPECT_GE(named, 7);
}

}  // namespace
}  // namespace kestro::testing
