#pragma once
#include <windows.h>

#include "server/existing_account_form.h"
#include "server/server_ui.h"
#include "lookup/session.h"

namespace kestro::app {

// The dialog for an account the user already has, over ExistingAccountForm.
class ExistingAccountDialog {
public:
    ExistingAccountDialog(HINSTANCE instance, Session& session, ServerUi& messages)
        : instance_(instance), form_(session.talk, session.link, messages) {}

    // True when the account was found: the identity holds it and License.xml was written.
    bool Run(HWND owner = nullptr);

private:
    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnOk(HWND window);

    HINSTANCE instance_;
    ExistingAccountForm form_;
};

}  // namespace kestro::app
