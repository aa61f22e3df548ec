/*
 * Upper-cases in place each group of address fields whose CAP option is exactly "1"; any other
 * value, empty included, leaves that group as it is.
 */
#include "delivery/address_case.h"

#include "common/text_case.h"

namespace kestro {

void SwitchCase(const ProgramIdentityClass& options, AddressRecord& address) {
    const auto upper = [](std::string& text) { text = UpperCaseText(text); };
    if (options.CAP0 == "1") upper(address.organisation);
    if (options.CAP1 == "1") {
        upper(address.line1);
        upper(address.line2);
        upper(address.line3);
    }
    if (options.CAP2 == "1") upper(address.town);
    if (options.CAP3 == "1") upper(address.county);
    if (options.CAP4 == "1") upper(address.country);
}

}  // namespace kestro
