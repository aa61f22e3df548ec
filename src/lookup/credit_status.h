#pragma once
// The status area of the lookup window after a confirmed search: the credit line, the buy-credits
// button, the server's one-line notice, the upgrade menu item and the out-of-credits questions.
#include <string>

#include "lookup/find_services.h"
#include "lookup/lookup_window_state.h"
#include "lookup/querydata.h"

namespace kestro {

void ShowCreditStatus(LookupWindowState& window, const Querydata& reply, FindServices& services);

// The tips label clicked: when it links to a page, the window hides and the page opens.
void Tips_Click(LookupWindowState& window, FindServices& services);

// The messages of an account without credits.
std::string OutOfCreditsQuestion();
std::string UninstallMessage(const std::string& installPath);
inline constexpr const char* kContactResellerMessage = "Please contact your reseller for more credits...";

}  // namespace kestro
