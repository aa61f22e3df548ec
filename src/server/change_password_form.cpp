/*
 * Checks the change-password entries field by field, builds the form's introduction naming the
 * account, and on OK asks the server for the change, returning whether the form is done and which
 * field should take the focus.
 */
#include "server/change_password_form.h"

#include "common/logs.h"

namespace kestro {

// Stops at the first problem in the form's order (current, new, confirmation), so only one message
// is shown and the focus goes to that field; no problem returns field None.
ChangePasswordProblem CheckChangePassword(const ChangePasswordEntries& e) {
    using F = ChangePasswordField;
    std::string message = FieldProblem("your current password", e.oldPassword, FieldKind::Password);
    if (!message.empty()) return {F::OldPassword, message};
    message = FieldProblem("the new password", e.newPassword, FieldKind::Password);
    // The length is checked only once the new password is non-empty and sendable.
    if (message.empty()) message = NewPasswordProblem(e.newPassword);
    if (!message.empty()) return {F::NewPassword, message};
    message = ConfirmationProblem(e.newPassword, e.confirmPassword);
    if (!message.empty()) return {F::ConfirmPassword, message};
    return {};
}

std::string ChangePasswordIntro(const IdentityClass& identity) {
    return "The lookup server did not accept the password of account " + std::to_string(identity.COID) +
           ". Please enter your current password and choose a new one (or enter the current one again to keep "
           "it: this computer then stores it).";
}

FormStep<ChangePasswordField> ChangePasswordForm::PressOk() {
    Services& services = link_.services;
    const ChangePasswordProblem problem = CheckChangePassword(entries);
    if (problem.field != ChangePasswordField::None) {
        messages_.ShowMessage(problem.message, MessageIcon::Exclamation, services.state.ProgramTitle);
        return {false, problem.field};
    }
    // A refusal (a wrong current password, most likely) has been shown; the user corrects it.
    if (!talk_.ChangePassword(entries.oldPassword, entries.newPassword)) {
        return {false, ChangePasswordField::OldPassword};
    }
    WriteActivityLog(services, "Password changed");
    return {true, ChangePasswordField::None};
}

}  // namespace kestro
