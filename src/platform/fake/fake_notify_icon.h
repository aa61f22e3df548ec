#pragma once
// The notification-area icon for native tests: keeps whether it is there and its tooltip, and
// answers a menu with a choice the test names by the entries' texts ("&Settings", "Start at
// &sign-in"), as the user would reach it.
#include <functional>
#include <string>
#include <vector>

#include "platform/notify_icon.h"

namespace kestro {

class FakeNotifyIcon : public NotifyIcon {
public:
    bool Show(const std::string& text) override {
        shown = true;
        tooltip = text;
        return true;
    }
    void Remove() override { shown = false; }
    int ShowMenu(const std::vector<IconMenuEntry>& entries) override {
        menu = entries;
        ++menusShown;
        if (whileMenuOpen) whileMenuOpen();
        return IdOf(entries, choice, 0);
    }

    // The entry found by its path of texts, or nullptr.
    const IconMenuEntry* Find(const std::vector<std::string>& path) const { return Find(menu, path, 0); }

    bool shown = false;
    std::string tooltip;
    int menusShown = 0;
    std::vector<IconMenuEntry> menu;  // the last menu shown
    std::vector<std::string> choice;  // the path of texts the user chooses; empty: the menu is left
    std::function<void()> whileMenuOpen;

private:
    static const IconMenuEntry* Find(const std::vector<IconMenuEntry>& entries, const std::vector<std::string>& path,
                                     std::size_t depth) {
        if (depth >= path.size()) return nullptr;
        for (const IconMenuEntry& e : entries) {
            if (e.text != path[depth]) continue;
            return depth + 1 == path.size() ? &e : Find(e.submenu, path, depth + 1);
        }
        return nullptr;
    }
    static int IdOf(const std::vector<IconMenuEntry>& entries, const std::vector<std::string>& path, std::size_t depth) {
        const IconMenuEntry* e = Find(entries, path, depth);
        return e ? e->id : 0;
    }
};

}  // namespace kestro
