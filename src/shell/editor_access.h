#pragma once
// The access prompt of the definitions editor. The editor's password is kept as a salted hash (see
// common/pbkdf2_password_hasher.h) in the registry value EditorPassword under SOFTWARE\Quorvel:
// the machine's value (HKEY_LOCAL_MACHINE, which only an administrator can write) comes first; only
// when the machine has none is the user's own value (HKEY_CURRENT_USER) used, so that no user can
// put a password of their own in place of the administrator's.
//
// Without either value the prompt asks for a first password, typed twice. With one, a right answer
// opens the editor, the third wrong one closes the prompt, and Cancel abandons it. The window only
// renders EditorAccessState and hands OK and Cancel to EditorAccess; what was typed is checked and
// forgotten, never kept in the state nor logged.
#include <string>

#include "platform/password_hasher.h"
#include "platform/registry.h"

namespace kestro {

inline constexpr const char* kEditorPasswordValue = "EditorPassword";
inline constexpr int kEditorPasswordTries = 3;

enum class EditorAccessOutcome {
    Pending,    // the prompt is open
    Granted,    // the right password, or a first one set: the editor opens
    Refused,    // three wrong answers
    Abandoned,  // Cancel or the close box
};

enum class EditorAccessMode {
    AskPassword,        // a password is set: type it
    SetFirstPassword,   // none is set: choose one, twice
    SettingUnreadable,  // a value is there but is no hash this program wrote: nobody can pass
};

// Where the password came from (or, after a first one was set, where it went).
enum class EditorPasswordSource { None, Machine, User };

struct EditorAccessState {
    EditorAccessMode mode = EditorAccessMode::AskPassword;
    EditorPasswordSource source = EditorPasswordSource::None;
    std::string caption = "Application definitions";
    std::string prompt;                              // the text above the boxes
    std::string passwordLabel = "&Password:";
    std::string confirmLabel = "&Confirm password:";
    bool confirmShown = false;                       // the second box: a first password only
    bool okEnabled = true;
    std::string message;                             // what the last OK found wrong; empty before one
    int triesLeft = kEditorPasswordTries;
    EditorAccessOutcome outcome = EditorAccessOutcome::Pending;
};

class EditorAccess {
public:
    EditorAccess(Registry& registry, PasswordHasher& hasher) : registry_(registry), hasher_(hasher) {}

    // Starts a prompt: reads the setting afresh, with every try left.
    void Open();
    const EditorAccessState& State() const { return state_; }

    // OK with the texts of the two boxes (the second one is read for a first password only). Does
    // nothing once the prompt has an outcome. The window empties both boxes afterwards.
    void PressOk(const std::string& password, const std::string& confirmation);
    // Cancel, Esc or the close box.
    void PressCancel();

private:
    void CheckPassword(const std::string& password);
    void SetFirstPassword(const std::string& password, const std::string& confirmation);

    Registry& registry_;
    PasswordHasher& hasher_;
    EditorAccessState state_;
    std::string storedHash_;
};

}  // namespace kestro
