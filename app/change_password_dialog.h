#pragma once
#include <windows.h>

#include "lookup/querydata.h"
#include "server/change_password_form.h"
#include "server/server_ui.h"
#include "lookup/session.h"

namespace kestro::app {

// The change-password dialog over ChangePasswordForm: the step a search takes after the server
// refused the stored password (hand it to Session::Query).
class ChangePasswordDialog : public ChangePasswordStep {
public:
    ChangePasswordDialog(HINSTANCE instance, Session& session, ServerUi& messages)
        : instance_(instance), identity_(session.identity), form_(session.talk, session.link, messages) {}

    // Shows the dialog; true when the password was changed (the identity holds the new one).
    bool ChangePassword() override;

private:
    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnOk(HWND window);

    HINSTANCE instance_;
    const IdentityClass& identity_;
    ChangePasswordForm form_;
};

}  // namespace kestro::app
