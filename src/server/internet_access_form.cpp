#include "server/internet_access_form.h"

#include "common/version.h"

namespace kestro {

bool PressInternetAccessTest(InternetAccessTest& window, TalkToServerClass& talk, ServerLink& link,
                             const IdentityClass& identity) {
    RunInternetAccessTest(window, talk, link, identity.COID, ProgramVersionDotted(link.services.state.Version));
    return window.Result == 1;
}

}  // namespace kestro
