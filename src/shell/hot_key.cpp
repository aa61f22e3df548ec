/*
 * zHotKey keeps the activation key as four modifier flags and a KeyMain text, stores them per user
 * as an element file, and applies them to control_ through SetActualKey. LoadAndSetHotKey uses the
 * file when it exists and the default otherwise; Save writes the file and then applies; reset
 * removes the file and applies the default. A load or save that fails returns early and leaves the
 * control as it was.
 */
#include "shell/hot_key.h"

#include "common/ansi_text.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/tags.h"
#include "common/numbers.h"
#include "common/user_files.h"

namespace kestro {

namespace {

// Written as "True" or "False", which load reads back with BooleanValue.
std::string BooleanText(bool value) { return value ? "True" : "False"; }

ElementFile HotKeyFile(const zHotKey& key) {
    ElementFile file("data", "   ");
    file.Add("KeyShift", BooleanText(key.KeyShift));
    file.Add("KeyAlt", BooleanText(key.KeyAlt));
    file.Add("KeyWin", BooleanText(key.KeyWin));
    file.Add("KeyCtrl", BooleanText(key.KeyCtrl));
    file.Add("KeyMain", key.KeyMain);
    return file;
}

}  // namespace

std::string zHotKey::FilePath() const { return UserFilePath(services_.state, kHotKeyFile); }

void zHotKey::LoadAndSetHotKey() {
    if (FileExists(services_.files, FilePath())) {
        load();
    } else {
        ResetActualKey();
    }
}

bool zHotKey::load() {
    services_.state.CurrentStep = "zHotKey.load : 1 ";
    if (!FileExists(services_.files, FilePath())) return false;
    const auto bytes = services_.files.ReadAll(FilePath());
    if (!bytes) {
        WriteErrorLog(services_, "Cannot read " + FilePath());
        return false;
    }
    const std::string data = DecodeExternalText(*bytes);
    KeyShift = BooleanValue(ElementValue(data, "KeyShift"));
    KeyAlt = BooleanValue(ElementValue(data, "KeyAlt"));
    KeyWin = BooleanValue(ElementValue(data, "KeyWin"));
    KeyCtrl = BooleanValue(ElementValue(data, "KeyCtrl"));
    KeyMain = ElementValue(data, "KeyMain");
    SetActualKey();
    return true;
}

std::string zHotKey::HotKeyFileText() const { return HotKeyFile(*this).Text(); }

bool zHotKey::Save() {
    services_.state.CurrentStep = "zHotKey.Save : 1 ";
    const ElementFile file = HotKeyFile(*this);
    // The flags are always "True" or "False", so only the KeyMain text can be refused here.
    if (!file.Refused().empty()) {
        WriteErrorLog(services_, std::string(kHotKeyFile) + " not written: <" + file.Refused().front() +
                                     "> holds \"<\" or \">\"");
        return false;
    }
    // Replaced in one step.
    if (!services_.files.WriteAtomically(FilePath(), file.Text())) {
        WriteErrorLog(services_, "Cannot write " + FilePath());
        return false;
    }
    // The key is applied only after the file is written, so a failed write leaves the control
    // unchanged even though the fields already hold the new values.
    SetActualKey();
    return true;
}

void zHotKey::reset() {
    services_.state.CurrentStep = "zHotKey.reset : 1 ";
    // A missing file is no error. A failed removal is logged, but the default is still applied.
    if (services_.files.Exists(FilePath()) && !services_.files.Remove(FilePath())) {
        WriteErrorLog(services_, "Cannot delete " + FilePath());
    }
    ResetActualKey();
}

void zHotKey::ResetActualKey() {
    KeyShift = false;
    KeyAlt = false;
    KeyWin = true;
    KeyCtrl = false;
    KeyMain = kDefaultHotKeyMain;
    SetActualKey();
}

void zHotKey::SetActualKey() {
    // Starts from the control's current combination so that its other fields are kept; the
    // modifiers are rebuilt from scratch.
    HotKeyCombination next = control_.Combination();
    next.modifiers = (KeyWin ? kHotKeyWin : 0) | (KeyShift ? kHotKeyShift : 0) | (KeyAlt ? kHotKeyAlt : 0) |
                     (KeyCtrl ? kHotKeyCtrl : 0);
    const auto code = WholeNumber32(KeyMain);
    // A KeyMain such as "70" gives virtual key 70; a text like "abc" or "-1" keeps the previous
    // key while the modifiers still change.
    if (code && *code >= 0) next.virtualKey = static_cast<std::uint32_t>(*code);
    control_.SetCombination(next);
}

}  // namespace kestro
