/*
 * Checks the new-account form and opens the account. CheckNewAccount walks the fields in form
 * order and returns the first problem, with field names and rules chosen by the UK or US service.
 * PressOk copies the trimmed entries into the shared identity, asks the server through
 * CreateNewAccount, and saves License.xml. EnteredDetails takes a copy of the identity's earlier
 * values before they are overwritten, so that a refusal can restore them. HowHeardChoices and
 * NewAccountLabelsFor supply the form's fixed list and captions.
 */
#include "server/new_account_form.h"

#include "common/logs.h"
#include "common/text_utils.h"

namespace kestro {

namespace {

// Anything but exactly "US", including "" or "us", is treated as the UK service.
bool IsUs(const std::string& country) { return country == "US"; }

// How a message names a field, by service.
struct FieldNames {
    const char* town;
    const char* county;
    const char* postcode;
};
FieldNames NamesFor(const std::string& country) {
    if (IsUs(country)) return {"the city", "the state", "the ZIP code"};
    return {"the town", "the county", "the postcode"};
}

// The identity's fields the form fills in, to be put back when the server refuses the account.
struct EnteredDetails {
    // Holds every identity field PressOk writes, so PutBack undoes the whole fill-in. COID and
    // AccountCreated are not among them.
    std::string country, email, password, contact, company, line1, line2, line3, town, county, postcode;
    std::int32_t domain, source;
    std::int16_t chargeOption;

    explicit EnteredDetails(const IdentityClass& id)
        : country(id.CO_COUNTRY), email(id.CO_e_mail_address), password(id.CO_Password),
          contact(id.CO_Contact_Name), company(id.CO_COMPANY), line1(id.CO_LINE1), line2(id.CO_LINE2),
          line3(id.CO_LINE3), town(id.CO_TOWN), county(id.CO_COUNTY), postcode(id.CO_POSTCODE),
          domain(id.CO_Domain_ID), source(id.CO_Source_ID), chargeOption(id.CustomerChargeOption) {}

    void PutBack(IdentityClass& id) const {
        id.CO_COUNTRY = country;
        id.CO_e_mail_address = email;
        id.CO_Password = password;
        id.CO_Contact_Name = contact;
        id.CO_COMPANY = company;
        id.CO_LINE1 = line1;
        id.CO_LINE2 = line2;
        id.CO_LINE3 = line3;
        id.CO_TOWN = town;
        id.CO_COUNTY = county;
        id.CO_POSTCODE = postcode;
        id.CO_Domain_ID = domain;
        id.CO_Source_ID = source;
        id.CustomerChargeOption = chargeOption;
    }
};

std::string Trimmed(const std::string& text) { return std::string(TrimBlanks(text)); }

}  // namespace

const std::vector<HowHeardChoice>& HowHeardChoices() {
    // The numbers are what CO_Source_ID carries to the server. 0 means no choice was made and is
    // not listed.
    static const std::vector<HowHeardChoice> choices = {
        {1, "Word of Mouth"}, {2, "Google"},   {3, "Internet"}, {4, "Fax Advert"},
        {5, "Dealer"},        {6, "Advert"},   {7, "Magazine"},
    };
    return choices;
}

NewAccountLabels NewAccountLabelsFor(const std::string& country) {
    // "*": a required field. Each keeps its access key across the two services where it can.
    if (IsUs(country)) return {"Ci&ty: *", "Stat&e: *", "ZIP &code: *"};
    // Only the UK county lacks the "*", matching CheckNewAccount, where the county is optional
    // outside the US.
    return {"&Town: *", "Count&y:", "Post&code: *"};
}

NewAccountProblem CheckNewAccount(const NewAccountEntries& e) {
    const FieldNames names = NamesFor(e.country);
    using F = NewAccountField;
    // Each row holds a reference to its entry's text, so the table must not outlive e.
    const struct {
        F field;
        const char* name;
        const std::string& text;
        FieldKind kind;
    } fields[] = {
        {F::Email, "the e-mail address", e.email, FieldKind::Required},
        {F::Password, "the password", e.password, FieldKind::Password},
        {F::ConfirmPassword, "the password confirmation", e.confirmPassword, FieldKind::Password},
        {F::ContactName, "the contact name", e.contactName, FieldKind::Required},
        {F::Company, "the company name", e.company, FieldKind::Optional},
        {F::Line1, "the first address line", e.line1, FieldKind::Required},
        {F::Line2, "the second address line", e.line2, FieldKind::Optional},
        {F::Line3, "the third address line", e.line3, FieldKind::Optional},
        {F::Town, names.town, e.town, FieldKind::Required},
        // A US address needs its state; many UK addresses have no county.
        {F::County, names.county, e.county, IsUs(e.country) ? FieldKind::Required : FieldKind::Optional},
        {F::Postcode, names.postcode, e.postcode, FieldKind::Required},
    };
    // FieldProblem's basic check runs first, and each field-specific test runs only when it found
    // nothing. A field gets at most one message, and the loop returns at the first field that has
    // one.
    for (const auto& f : fields) {
        std::string message = FieldProblem(f.name, f.text, f.kind);
        if (message.empty() && f.field == F::Email && !LooksLikeEmailAddress(Trimmed(f.text))) {
            message = "\"" + Trimmed(f.text) +
                      "\" is not an e-mail address. Please enter it as name@example.com, without blanks.";
        }
        if (message.empty() && f.field == F::Password) message = NewPasswordProblem(f.text);
        // The confirmation is compared with the password as typed, not trimmed.
        if (message.empty() && f.field == F::ConfirmPassword) message = ConfirmationProblem(e.password, f.text);
        // The code is trimmed before testing. For example, "12345-6789" must pass LooksLikeZipCode
        // for "US", and "SW1A 1AA" must pass LooksLikeUkPostcode for any other country.
        if (message.empty() && f.field == F::Postcode) {
            const std::string code = Trimmed(f.text);
            if (IsUs(e.country) && !LooksLikeZipCode(code)) {
                message = "\"" + code + "\" is not a US ZIP code. Please enter five digits, or ZIP+4 as 12345-6789.";
            } else if (!IsUs(e.country) && !LooksLikeUkPostcode(code)) {
                message = "\"" + code + "\" is not a UK postcode. Please enter it as SW1A 1AA.";
            }
        }
        if (!message.empty()) return {f.field, message};
    }
    return {};
}

FormStep<NewAccountField> NewAccountForm::PressOk() {
    Services& services = link_.services;
    services.state.CurrentStep = "OpenAnAccount";
    const NewAccountProblem problem = CheckNewAccount(entries);
    if (problem.field != NewAccountField::None) {
        messages_.ShowMessage(problem.message, MessageIcon::Exclamation, services.state.ProgramTitle);
        return {false, problem.field};
    }
    // Taken before any field is written, so it holds the values from before this press.
    const EnteredDetails before(identity_);
    const bool us = IsUs(entries.country);
    // The country becomes exactly "US" or "UK", and the domain follows it: 2 for US, 1 for UK.
    identity_.CO_COUNTRY = us ? "US" : "UK";
    identity_.CO_Domain_ID = us ? 2 : 1;
    identity_.CO_e_mail_address = Trimmed(entries.email);
    // The password goes in untrimmed, as it was checked.
    identity_.CO_Password = entries.password;
    identity_.CO_Contact_Name = Trimmed(entries.contactName);
    identity_.CO_COMPANY = Trimmed(entries.company);
    identity_.CO_LINE1 = Trimmed(entries.line1);
    identity_.CO_LINE2 = Trimmed(entries.line2);
    identity_.CO_LINE3 = Trimmed(entries.line3);
    identity_.CO_TOWN = Trimmed(entries.town);
    identity_.CO_COUNTY = Trimmed(entries.county);
    // TidyPostcode receives the raw UK entry, not the trimmed one.
    identity_.CO_POSTCODE = us ? Trimmed(entries.postcode) : TidyPostcode(entries.postcode);
    identity_.CO_Source_ID = entries.howHeard;
    identity_.CustomerChargeOption = static_cast<std::int16_t>(entries.chargeOption);
    // On refusal the fields return to their earlier values, and the default step keeps the form
    // open with no field named.
    if (!identity_.CreateNewAccount(entries.htmlMail ? 1 : 0, link_)) {
        // The server said why (or the program is ending); the user may correct the form and try again.
        before.PutBack(identity_);
        return {};
    }
    WriteActivityLog(services, "Account Opened", std::to_string(identity_.COID));
    // The account already exists on the server at this point, so a failed save undoes nothing. The
    // user is given the number, and the step still reports done.
    if (!identity_.Save()) {
        messages_.ShowMessage("Your account " + std::to_string(identity_.COID) +
                                  " is open, but it could not be written to " + identity_.LicenseSavePath() +
                                  ".\r\n\r\nPlease note the account number: with it and your password you can "
                                  "use the account again (\"I already have an account\").",
                              MessageIcon::Exclamation, services.state.ProgramTitle);
    }
    return {true, NewAccountField::None};
}

}  // namespace kestro
