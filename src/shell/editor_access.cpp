#include "shell/editor_access.h"

#include <optional>

#include "common/pbkdf2_password_hasher.h"
#include "common/settings.h"
#include "common/text_utils.h"

namespace kestro {

namespace {

constexpr const char* kAskPrompt = "Type the password of the definitions editor.";
constexpr const char* kFirstPrompt =
    "No password protects the definitions editor on this computer yet. Choose one and type it in both boxes; "
    "it will be asked for each time the editor opens.";
constexpr const char* kUnreadablePrompt =
    "The definitions editor's password setting (EditorPassword under SOFTWARE\\Quorvel) can't be read. Ask "
    "your administrator to set it again (kestro-tool set-editor-password).";

// What one root holds: nothing (no value, or only blanks), a hash text, or a value that is none.
struct StoredValue {
    bool present = false;
    bool usable = false;
    std::string text;
};

StoredValue ReadStored(Registry& registry, RegRoot root) {
    StoredValue stored;
    const auto value = registry.Read(root, kQuorvelKey, kEditorPasswordValue);
    if (!value) return stored;
    const bool isText = value->kind == RegValue::Kind::String || value->kind == RegValue::Kind::ExpandString;
    if (isText && TrimBlanks(value->text).empty()) return stored;
    stored.present = true;
    stored.text = isText ? std::string(TrimBlanks(value->text)) : "";
    stored.usable = isText && ParsePbkdf2Hash(stored.text).has_value();
    return stored;
}

std::string TriesLeftText(int tries) {
    return std::to_string(tries) + (tries == 1 ? " try left." : " tries left.");
}

}  // namespace

void EditorAccess::Open() {
    state_ = EditorAccessState{};
    storedHash_.clear();
    // The machine's value decides whenever there is one, even one that can't be read: falling back to
    // the user's value then would let any user choose the password.
    StoredValue stored = ReadStored(registry_, RegRoot::LocalMachine);
    state_.source = EditorPasswordSource::Machine;
    if (!stored.present) {
        stored = ReadStored(registry_, RegRoot::CurrentUser);
        state_.source = EditorPasswordSource::User;
    }
    if (!stored.present) {
        state_.source = EditorPasswordSource::None;
        state_.mode = EditorAccessMode::SetFirstPassword;
        state_.prompt = kFirstPrompt;
        state_.confirmShown = true;
    } else if (!stored.usable) {
        state_.mode = EditorAccessMode::SettingUnreadable;
        state_.prompt = kUnreadablePrompt;
        state_.okEnabled = false;
    } else {
        state_.mode = EditorAccessMode::AskPassword;
        state_.prompt = kAskPrompt;
        storedHash_ = stored.text;
    }
}

void EditorAccess::PressOk(const std::string& password, const std::string& confirmation) {
    if (state_.outcome != EditorAccessOutcome::Pending) return;
    switch (state_.mode) {
    case EditorAccessMode::AskPassword: CheckPassword(password); break;
    case EditorAccessMode::SetFirstPassword: SetFirstPassword(password, confirmation); break;
    case EditorAccessMode::SettingUnreadable: break;
    }
}

void EditorAccess::PressCancel() {
    if (state_.outcome == EditorAccessOutcome::Pending) state_.outcome = EditorAccessOutcome::Abandoned;
}

void EditorAccess::CheckPassword(const std::string& password) {
    // An empty box is no answer (Enter pressed too soon) and costs no try.
    if (password.empty()) {
        state_.message = "Type the password.";
        return;
    }
    if (hasher_.Verify(password, storedHash_)) {
        state_.message.clear();
        state_.outcome = EditorAccessOutcome::Granted;
        return;
    }
    --state_.triesLeft;
    if (state_.triesLeft <= 0) {
        state_.message = "That is not the password.";
        state_.outcome = EditorAccessOutcome::Refused;
        return;
    }
    state_.message = "That is not the password. " + TriesLeftText(state_.triesLeft);
}

void EditorAccess::SetFirstPassword(const std::string& password, const std::string& confirmation) {
    if (TrimBlanks(password).empty()) {
        state_.message = "Type a password (blanks alone are none).";
        return;
    }
    if (password != confirmation) {
        state_.message = "The two passwords differ: type the same password in both boxes.";
        return;
    }
    const std::string hash = hasher_.Hash(password);
    if (hash.empty()) {
        state_.message = "The password could not be set: this computer's cryptography service did not answer.";
        return;
    }
    // The machine's value protects the editor for every user. A standard user can't write it; their
    // own value then protects the editor in their account until an administrator sets the machine's,
    // which takes its place from then on.
    if (registry_.WriteString(RegRoot::LocalMachine, kQuorvelKey, kEditorPasswordValue, hash, false)) {
        state_.source = EditorPasswordSource::Machine;
    } else if (registry_.WriteString(RegRoot::CurrentUser, kQuorvelKey, kEditorPasswordValue, hash, false)) {
        state_.source = EditorPasswordSource::User;
    } else {
        state_.message = "The password could not be saved in the registry.";
        return;
    }
    state_.message.clear();
    state_.outcome = EditorAccessOutcome::Granted;
}

}  // namespace kestro
