/*
 * Checks the number and password of an account the user already has, then asks the server for that
 * account through talk_. CheckExistingAccount returns the first problem together with the field
 * that should get the focus. PressOk shows that problem, or sends the trimmed number with the
 * password as typed, and logs the load when the server accepts it.
 */
#include "server/existing_account_form.h"

#include "common/logs.h"
#include "common/text_utils.h"
#include "common/numbers.h"

namespace kestro {

ExistingAccountProblem CheckExistingAccount(const ExistingAccountEntries& e) {
    const std::string number(TrimBlanks(e.accountNumber));
    if (number.empty()) return {ExistingAccountField::AccountNumber, "Please enter the account number."};
    const auto value = WholeNumber32(number);
    // A number passes only when it is digits alone, converts to a 32-bit whole number and is above
    // zero: "00" fails as zero, and "12a" fails on its letter.
    if (number.find_first_not_of("0123456789") != std::string::npos || !value || *value <= 0) {
        return {ExistingAccountField::AccountNumber,
                "\"" + number + "\" is not an account number. The account number is a whole number such as 51234."};
    }
    const std::string password = FieldProblem("the password", e.password, FieldKind::Password);
    if (!password.empty()) return {ExistingAccountField::Password, password};
    return {};
}

FormStep<ExistingAccountField> ExistingAccountForm::PressOk() {
    Services& services = link_.services;
    const ExistingAccountProblem problem = CheckExistingAccount(entries);
    if (problem.field != ExistingAccountField::None) {
        messages_.ShowMessage(problem.message, MessageIcon::Exclamation, services.state.ProgramTitle);
        return {false, problem.field};
    }
    const std::string number(TrimBlanks(entries.accountNumber));
    // A refusal sends the focus to the password field. No message is shown here and nothing is
    // logged.
    if (!talk_.GetExitistingAccount(number, entries.password)) return {false, ExistingAccountField::Password};
    WriteActivityLog(services, "Existing account loaded", number);
    return {true, ExistingAccountField::None};
}

}  // namespace kestro
