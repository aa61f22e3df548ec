// The replies of the account requests (the existing account, a new account, a changed address or
// password, the daily totals) through the program's own requests. Whatever a reply holds, the
// account it leaves must write a License.xml that reads back as the same account.
#include <string>

#include "fuzz_rig.h"
#include "fuzz_target.h"
#include "server/identity.h"

namespace {

void CheckLicenseRoundTrip(kestro::fuzz::SessionRig& rig) {
    kestro::IdentityClass& identity = rig.session.identity;
    if (!identity.Save()) return;  // refused (logged): the old file stays, nothing to compare
    const std::string written = identity.LicenseText();
    kestro::IdentityClass reloaded(rig.session.services);
    FUZZ_CHECK(reloaded.load());
    FUZZ_CHECK_EQ(reloaded.LicenseText(), written);
}

}  // namespace

KESTRO_FUZZ_TARGET(account_reply) {
    const std::string reply(kestro::fuzz::InputText(data, size));
    {
        kestro::fuzz::SessionRig rig(reply);
        rig.session.talk.GetExitistingAccount("51234", "secret");
        CheckLicenseRoundTrip(rig);
        rig.session.talk.ChangeAddress("someone@example.com");
        rig.session.talk.ChangePassword("secret", "n3w secret");
        rig.session.talk.ChangePaymentStatus(2);
        rig.session.talk.UpdateDailyTotals("51234", "3.1");
        CheckLicenseRoundTrip(rig);
    }
    {
        kestro::fuzz::SessionRig rig(reply);
        kestro::IdentityClass& identity = rig.session.identity;
        identity.COID = 0;
        identity.CO_COMPANY = "Marsh & Co";
        identity.CO_e_mail_address = "someone@example.com";
        identity.CreateNewAccount(1, rig.session.link);
        CheckLicenseRoundTrip(rig);
    }
    return 0;
}
