#pragma once
// The change-password form a search opens after the server refused the stored password: the
// current password and a new one twice; OK changes it on the server and in License.xml. The new one
// may be the current one again: a password changed on another computer is then stored here.
#include <string>

#include "server/account_form_checks.h"
#include "server/identity.h"
#include "server/server_link.h"
#include "server/server_ui.h"
#include "server/talk_to_server.h"

namespace kestro {

enum class ChangePasswordField { None, OldPassword, NewPassword, ConfirmPassword };

struct ChangePasswordEntries {
    std::string oldPassword;
    std::string newPassword;
    std::string confirmPassword;
};

struct ChangePasswordProblem {
    ChangePasswordField field = ChangePasswordField::None;
    std::string message;
};
ChangePasswordProblem CheckChangePassword(const ChangePasswordEntries& entries);

// The explanation at the top of the form, naming the account.
std::string ChangePasswordIntro(const IdentityClass& identity);

class ChangePasswordForm {
public:
    ChangePasswordForm(TalkToServerClass& talk, ServerLink& link, ServerUi& messages)
        : talk_(talk), link_(link), messages_(messages) {}

    ChangePasswordEntries entries;

    // OK: checks the entries, then asks the server to change the password (ChangePassword stores the
    // new one in the identity and saves it). Done when the server changed it.
    FormStep<ChangePasswordField> PressOk();

private:
    TalkToServerClass& talk_;
    ServerLink& link_;
    ServerUi& messages_;
};

}  // namespace kestro
