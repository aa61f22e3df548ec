#pragma once
// The user's own activation hot key: the combination kept in HotKey.xml in the user's folder and
// applied to the main window's first hot-key control. Without the file the default, Windows
// key + S, applies, and nothing is written until the user accepts the hot-key dialog.
#include <string>

#include "common/services.h"
#include "shell/hot_key_control.h"

namespace kestro {

inline constexpr const char* kHotKeyFile = "HotKey.xml";
inline constexpr const char* kDefaultHotKeyMain = "83";  // the letter S

class zHotKey {
public:
    zHotKey(Services& services, HotKeyControl& VBHotKey1) : services_(services), control_(VBHotKey1) {}

    bool KeyShift = false;
    bool KeyAlt = false;
    bool KeyWin = true;
    bool KeyCtrl = false;
    std::string KeyMain = kDefaultHotKeyMain;  // the main key's virtual-key code in decimal

    // Loads HotKey.xml when it exists, otherwise applies the defaults.
    void LoadAndSetHotKey();
    // Reads the five fields from HotKey.xml and applies them. True when the file existed. A
    // missing element reads as false, or as an empty KeyMain.
    bool load();
    // Writes HotKey.xml (replacing it in one step), then applies the fields. True when written.
    bool Save();
    // Deletes HotKey.xml, then applies the defaults.
    void reset();
    // Sets the defaults and applies them.
    void ResetActualKey();
    // Applies the fields to the control, with one registration. An empty or non-numeric KeyMain
    // leaves the control's main key as it was.
    void SetActualKey();

    // The text Save writes.
    std::string HotKeyFileText() const;

private:
    std::string FilePath() const;

    Services& services_;
    HotKeyControl& control_;
};

}  // namespace kestro
