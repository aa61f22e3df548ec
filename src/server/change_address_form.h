#pragma once
// The change-e-mail-address form (Settings > Change e-mail address): the new address, checked before
// anything is sent; OK changes it on the server and in License.xml.
#include <string>

#include "server/account_form_checks.h"
#include "server/server_link.h"
#include "server/server_ui.h"
#include "server/talk_to_server.h"

namespace kestro {

// The longest e-mail address there is (an address's path in mail is at most 256 characters with
// its angle brackets).
inline constexpr std::size_t kEmailAddressLimit = 254;

// "" when the address may be sent, otherwise the message for the user.
std::string ChangeAddressProblem(const std::string& address);

class ChangeAddressForm {
public:
    ChangeAddressForm(TalkToServerClass& talk, ServerLink& link, ServerUi& messages)
        : talk_(talk), link_(link), messages_(messages) {}

    std::string newAddress;

    // OK: checks the address, then asks the server (ChangeAddress stores it in the identity and
    // saves it). Done when the server changed it.
    bool PressOk();

private:
    TalkToServerClass& talk_;
    ServerLink& link_;
    ServerUi& messages_;
};

}  // namespace kestro
