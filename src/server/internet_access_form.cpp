/*
 * Builds and drives the internet access test window. OpenInternetAccessTest fills its caption and
 * its four labels. PressInternetAccessTest runs one daily-totals request for the account and reads
 * pass or fail from the reply. CancelInternetAccessTest lets the user leave after confirming. The
 * window's Result carries the outcome: 1 after a pass, 0 after a confirmed cancel.
 */
#include "server/internet_access_form.h"

#include <string>

#include "common/version.h"

namespace kestro {

InternetAccessTest OpenInternetAccessTest(const std::string& programTitle) {
    InternetAccessTest window;
    window.Caption = programTitle + " test internet access";
    window.Labels = {
        programTitle + " has been installed or upgraded.  ",
        "This program requires access to the Internet, some personal firewalls will stop access to the "
        "internet.  ",
        "Please press the test button below to test Internet access.  If you have a personal firewall then "
        "you may "
        "get a message asking you if this program should be allowed to access the Internet.",
        "You must grant access, and if possible make it 'Always use this action'.",
    };
    return window;
}

void RunInternetAccessTest(InternetAccessTest& window, TalkToServerClass& talk, ServerLink& link,
                           std::int32_t coid, const std::string& programVersion) {
    window.Status = "Requesting test data from internet...";
    link.services.state.CurrentStep = "Test firewall : 0 GetCredit ";
    std::string reply;
    // The account number and the running version make up the request, so the test uses the same
    // server page that a daily-totals update goes through.
    talk.RequestInformationFromServer(talk.UpdateDailyTotalsAddress(std::to_string(coid), programVersion), reply,
                                      true);
    // A pass needs the exact text <Confirm>Yes</Confirm> somewhere in the reply. Anything else,
    // including an empty reply, counts as a failure.
    if (reply.find("<Confirm>Yes</Confirm>") != std::string::npos) {
        window.Status = "Passed!!!";
        link.ui.ShowMessage("Internet access has been tested!", MessageIcon::Information,
                            link.services.state.ProgramTitle);
        window.Result = 1;
        return;
    }
    link.ui.ShowMessage(
        "Failed Test: Please allow access to internet!\r\n\r\nResponse is on the clipboard...",
        MessageIcon::Information, "Failed...");
    window.Status = "Failed Test: Please allow access to internet!";
    // The whole reply goes on the clipboard, so the user can pass on whatever came back in place
    // of the confirmation.
    link.ui.PutOnClipboard(reply);
}

bool CancelInternetAccessTest(InternetAccessTest& window, ServerLink& link) {
    const std::string& title = link.services.state.ProgramTitle;
    if (!link.ui.AskYesNo("If you cancel this test you will may not be able to use " + title +
                              " since you personal firewall has not granted access.  Cancel?",
                          title)) {
        // Answering no keeps the window open and leaves Result as it was.
        return false;
    }
    window.Result = 0;
    return true;
}

bool PressInternetAccessTest(InternetAccessTest& window, TalkToServerClass& talk, ServerLink& link,
                             const IdentityClass& identity) {
    RunInternetAccessTest(window, talk, link, identity.COID, ProgramVersionDotted(link.services.state.Version));
    return window.Result == 1;
}

}  // namespace kestro
