#pragma once
// The form for an account the user already has: its number and password fetch the account's details
// from the server into the identity, which is then kept in License.xml.
#include <string>

#include "server/account_form_checks.h"
#include "server/server_link.h"
#include "server/server_ui.h"
#include "server/talk_to_server.h"

namespace kestro {

enum class ExistingAccountField { None, AccountNumber, Password };

struct ExistingAccountEntries {
    std::string accountNumber;
    std::string password;
};

struct ExistingAccountProblem {
    ExistingAccountField field = ExistingAccountField::None;
    std::string message;
};
ExistingAccountProblem CheckExistingAccount(const ExistingAccountEntries& entries);

class ExistingAccountForm {
public:
    ExistingAccountForm(TalkToServerClass& talk, ServerLink& link, ServerUi& messages)
        : talk_(talk), link_(link), messages_(messages) {}

    ExistingAccountEntries entries;

    // OK: checks the entries, then fetches the account (GetExitistingAccount fills the identity and
    // saves it). Done when the server knew the account; its refusal has been shown then.
    FormStep<ExistingAccountField> PressOk();

private:
    TalkToServerClass& talk_;
    ServerLink& link_;
    ServerUi& messages_;
};

}  // namespace kestro
