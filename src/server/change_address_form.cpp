/*
 * Checks a new e-mail address and, once it passes, has the server change it, then logs the change
 * and confirms it to the user.
 */
#include "server/change_address_form.h"

#include "common/logs.h"

namespace kestro {

std::string ChangeAddressProblem(const std::string& address) {
    // size() counts bytes, so an address of multi-byte characters reaches the limit with fewer
    // characters.
    if (address.size() > kEmailAddressLimit) {
        return "An e-mail address has at most " + std::to_string(kEmailAddressLimit) + " characters.";
    }
    std::string problem = FieldProblem("the new e-mail address", address, FieldKind::Required);
    if (!problem.empty()) return problem;
    // LooksLikeEmailAddress alone lets a 127 byte through before the @, so control bytes get their
    // own message here.
    for (unsigned char c : address) {
        if (c < 32 || c == 127) return "The e-mail address holds a character that can't be sent.";
    }
    if (!LooksLikeEmailAddress(address)) {
        return "Please enter a valid e-mail address (for example name@example.co.uk), without blanks.";
    }
    return {};
}

bool ChangeAddressForm::PressOk() {
    Services& services = link_.services;
    const std::string problem = ChangeAddressProblem(newAddress);
    // False means not done: the form stays open with the address as typed, for the user to
    // correct.
    if (!problem.empty()) {
        messages_.ShowMessage(problem, MessageIcon::Exclamation, services.state.ProgramTitle);
        return false;
    }
    // A refusal has been shown by the request; the user may correct the address or cancel.
    if (!talk_.ChangeAddress(newAddress)) return false;
    WriteActivityLog(services, "E-mail address changed");
    messages_.ShowMessage("Your e-mail address is now " + newAddress + ".", MessageIcon::Information,
                          services.state.ProgramTitle);
    return true;
}

}  // namespace kestro
