#pragma once
// The account-opening form: what the user fills in, the checks before anything is sent, and its
// OK button, which asks the server for the account and keeps it in License.xml.
#include <string>
#include <vector>

#include "server/account_form_checks.h"
#include "server/charge_option.h"
#include "server/identity.h"
#include "server/server_link.h"
#include "server/server_ui.h"

namespace kestro {

// The fields in the order of the form (the order of its checks and of its keyboard focus).
enum class NewAccountField {
    None,
    Email,
    Password,
    ConfirmPassword,
    ContactName,
    Company,
    Line1,
    Line2,
    Line3,
    Town,
    County,
    Postcode,
};

struct NewAccountEntries {
    std::string country = "UK";  // the service: "UK" (postcodes) or "US" (ZIP codes)
    std::string email;
    std::string password;
    std::string confirmPassword;
    std::string contactName;
    std::string company;
    std::string line1, line2, line3;
    std::string town;
    std::string county;  // the state for US accounts
    std::string postcode;
    int howHeard = 0;  // CO_Source_ID; 0 when the user chose nothing
    int chargeOption = kCardChargeOption;  // or kResellerChargeOption
    bool htmlMail = true;
};

// The answers to "How did you hear of us?" and the source numbers the server knows them by.
struct HowHeardChoice {
    int sourceId;
    const char* text;
};
const std::vector<HowHeardChoice>& HowHeardChoices();

// The captions that differ between the UK and the US service, with their access keys and "*" for
// a required field.
struct NewAccountLabels {
    std::string town, county, postcode;
};
NewAccountLabels NewAccountLabelsFor(const std::string& country);

struct NewAccountProblem {
    NewAccountField field = NewAccountField::None;
    std::string message;
};
// The first problem in the order of the form; field None when the entries may be sent.
NewAccountProblem CheckNewAccount(const NewAccountEntries& entries);

class NewAccountForm {
public:
    // Requests go through link; messages about the entries go to messages.
    NewAccountForm(IdentityClass& identity, ServerLink& link, ServerUi& messages)
        : identity_(identity), link_(link), messages_(messages) {}

    NewAccountEntries entries;

    // OK: checks the entries (a problem is shown and its field gets the focus), puts them into the
    // identity (blanks around them trimmed), asks the server for the account and saves it. Done
    // when the account is open. A refusal leaves the identity as it was before.
    FormStep<NewAccountField> PressOk();

private:
    IdentityClass& identity_;
    ServerLink& link_;
    ServerUi& messages_;
};

}  // namespace kestro
