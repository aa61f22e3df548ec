#include "shell/hot_key.h"

#include "common/ansi_text.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/tags.h"
#include "common/numbers.h"

namespace kestro {

namespace {

std::string BooleanText(bool value) { return value ? "True" : "False"; }

}  // namespace

std::string zHotKey::FilePath() const { return PathIn(services_.state.InstallPath, kHotKeyFile); }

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
    KeyShift = BooleanValue(GetBetweenTags("<KeyShift>", data, "</KeyShift>"));
    KeyAlt = BooleanValue(GetBetweenTags("<KeyAlt>", data, "</KeyAlt>"));
    KeyWin = BooleanValue(GetBetweenTags("<KeyWin>", data, "</KeyWin>"));
    KeyCtrl = BooleanValue(GetBetweenTags("<KeyCtrl>", data, "</KeyCtrl>"));
    KeyMain = GetBetweenTags("<KeyMain>", data, "</KeyMain>");
    SetActualKey();
    return true;
}

std::string zHotKey::HotKeyFileText() const {
    return "<data>\r\n"
           "   <KeyShift>" + BooleanText(KeyShift) + "</KeyShift>\r\n"
           "   <KeyAlt>" + BooleanText(KeyAlt) + "</KeyAlt>\r\n"
           "   <KeyWin>" + BooleanText(KeyWin) + "</KeyWin>\r\n"
           "   <KeyCtrl>" + BooleanText(KeyCtrl) + "</KeyCtrl>\r\n"
           "   <KeyMain>" + KeyMain + "</KeyMain>\r\n"
           "</data>";
}

bool zHotKey::Save() {
    services_.state.CurrentStep = "zHotKey.Save : 1 ";
    // WriteTextFile ends the last line with CR LF and replaces the file in one step.
    if (!WriteTextFile(services_.files, FilePath(), HotKeyFileText())) {
        WriteErrorLog(services_, "Cannot write " + FilePath());
        return false;
    }
    SetActualKey();
    return true;
}

void zHotKey::reset() {
    services_.state.CurrentStep = "zHotKey.reset : 1 ";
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
    HotKeyCombination next = control_.Combination();
    next.modifiers = (KeyWin ? kHotKeyWin : 0) | (KeyShift ? kHotKeyShift : 0) | (KeyAlt ? kHotKeyAlt : 0) |
                     (KeyCtrl ? kHotKeyCtrl : 0);
    const auto code = WholeNumber32(KeyMain);
    if (code && *code >= 0) next.virtualKey = static_cast<std::uint32_t>(*code);
    control_.SetCombination(next);
}

}  // namespace kestro
