#pragma once
// The test button of the internet access test window (its state: InternetAccessTest; its cancel
// button: CancelInternetAccessTest).
#include "server/identity.h"
#include "server/server_link.h"
#include "server/talk_to_server.h"

namespace kestro {

// The test button: one test for the account and the running version. True when it passed: the
// window has done its work and closes with result 1.
bool PressInternetAccessTest(InternetAccessTest& window, TalkToServerClass& talk, ServerLink& link,
                             const IdentityClass& identity);

}  // namespace kestro
