#pragma once
#include <windows.h>

#include "server/new_account_form.h"
#include "server/server_ui.h"
#include "lookup/session.h"

namespace kestro::app {

// The account-opening dialog over NewAccountForm, with its way to "I already have an account".
class NewAccountDialog {
public:
    // The form's messages go to messages; the requests go through the session's link.
    NewAccountDialog(HINSTANCE instance, Session& session, ServerUi& messages)
        : instance_(instance), session_(session), messages_(messages),
          form_(session.identity, session.link, messages) {}

    // Shows the dialog (owned by owner, which may be nullptr) and returns once it has closed: true
    // when an account was opened or found (the identity holds it and License.xml was written).
    bool Run(HWND owner = nullptr);

private:
    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Init(HWND window);
    void RenderLabels(HWND window) const;
    void Read(HWND window);
    void OnOk(HWND window);
    void OnExisting(HWND window);

    HINSTANCE instance_;
    Session& session_;
    ServerUi& messages_;
    NewAccountForm form_;
};

}  // namespace kestro::app
