// The account's usage: the daily totals (also the internet access test) and buying credits in the
// browser.
#include "server/request_address.h"
#include "server/talk_to_server.h"

namespace kestro {

// Built on the non-secure base address, unlike the account requests.
std::string TalkToServerClass::UpdateDailyTotalsAddress(const std::string& co, const std::string& vr) const {
    return RequestAddress(link_.addresses.BaseAddress() + "/AppUpdateDailyTotals.aspx")
        .Add("co", co)
        .Add("vr", vr)
        .Text();
}

// Any reply is accepted from the request, but only one containing the literal
// <Confirm>Yes</Confirm> counts as success; an error page or other reply gives false.
bool TalkToServerClass::UpdateDailyTotals(const std::string& co, const std::string& vr) {
    std::string reply;
    if (!RequestInformationFromServer(UpdateDailyTotalsAddress(co, vr), reply, true)) return false;
    return reply.find("<Confirm>Yes</Confirm>") != std::string::npos;
}

void TalkToServerClass::DisplayBuyMoreCredits(bool noConfirm) {
    link_.ui.HideLookupWindow();
    // noConfirm skips the question; declining it returns with the lookup window already hidden.
    if (!noConfirm && !AskToLeave("This option will take you to our secure web site to buy lookup credits "
                                  "using your credit card.")) {
        return;
    }
    // An empty URL opens nothing; the message asks the user to perform a search first.
    if (!identity_.BuyMoreCreditsURL.empty()) {
        link_.ui.ClearReturnedData();
        OpenWebPage(identity_.BuyMoreCreditsURL);
    } else {
        link_.ui.ShowMessage("Please perform a search before trying to buy credits", MessageIcon::Information,
                             link_.services.state.ProgramTitle);
    }
}

}  // namespace kestro
