#pragma once
#include <windows.h>

#include "lookup/session.h"
#include "server/change_address_form.h"

namespace kestro::app {

// The change-e-mail-address dialog over ChangeAddressForm. Modal; true when the address changed.
bool ShowChangeAddressDialog(HINSTANCE instance, Session& session);

}  // namespace kestro::app
