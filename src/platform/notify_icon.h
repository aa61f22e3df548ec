#pragma once
// The program's icon in the notification area of the task bar, with its tooltip and its menu. The
// shell owns the notification area: it may be missing (no shell running) or restart (its icons are
// gone then until their programs add them again), so adding can fail and is repeated by the
// implementation when the shell comes back. The user's clicks on the icon reach the program as
// events of its own (the implementation reports them); this interface only shows.
#include <string>
#include <vector>

namespace kestro {

// One entry of the icon's menu: a command, a submenu (entries given), or a separator (no text).
struct IconMenuEntry {
    std::string text;  // "&" marks the access key
    int id = 0;        // what choosing the entry returns; not 0 for a command
    bool checked = false;
    bool isDefault = false;  // drawn in bold: what a double click on the icon does
    std::vector<IconMenuEntry> submenu;
};

class NotifyIcon {
public:
    virtual ~NotifyIcon() = default;
    // Adds the icon, or gives the icon there the new tooltip. The shell cuts a tooltip at 127
    // characters. False when the notification area took nothing.
    virtual bool Show(const std::string& tooltip) = 0;
    // Takes the icon away; nothing happens when it is not there.
    virtual void Remove() = 0;
    // Shows the menu at the icon (at the pointer after a click) and waits until the user chose an
    // entry or left the menu: the chosen entry's id, or 0.
    virtual int ShowMenu(const std::vector<IconMenuEntry>& entries) = 0;
};

}  // namespace kestro
