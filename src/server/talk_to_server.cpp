// The request step under every request of TalkToServerClass, and what the user is told when the
// server can't be reached. The requests themselves live by job: account_requests.cpp,
// definitions_exchange.cpp, web_pages.cpp and credit_requests.cpp.
#include "server/talk_to_server.h"

#include <utility>

#include "common/ansi_text.h"
#include "common/logs.h"
#include "common/stopwatch.h"
#include "server/reply_element.h"
#include "server/request_address.h"

namespace kestro {

std::string UnescapeAmpersands(std::string text) {
    // One pass that copies forward (replacing in place moved the rest of the text at every entity,
    // which took seconds for a few megabytes of them). The result of a replacement is not looked at
    // again: "&amp;amp;" gives "&amp;".
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size();) {
        if (text.compare(in, 5, "&amp;") == 0) {
            text[out++] = '&';
            in += 5;
        } else {
            text[out++] = text[in++];
        }
    }
    text.resize(out);
    return text;
}

std::string InternetAdviceText() {
    return "Sorry cannot lookup Postcode information!\r\n\r\n"
           "This may due to, no internet connection or a firewall stopping comunication to Lookup server.\r\n"
           "If your Internet Web browser works OK then a firewall is probably stopping communication.\r\n\r\n"
           "Do you want to view trouble shooting firewall web page?\r\n";
}

void TalkToServerClass::ShowInternetAdvice() {
    // A refused certificate is no firewall's doing: the certificate notice has told the user.
    if (link_.transport.LastCertificateProblem() != CertificateProblem::None) return;
    if (link_.ui.AskYesNo(InternetAdviceText(), link_.services.state.ProgramTitle)) {
        link_.ui.RestoreMousePointer();
        GotoStaticPage("Firewall", true);
    }
}

bool TalkToServerClass::RequestInformationFromServer(const std::string& url, std::string& reply,
                                                     bool acceptAnyReply) {
    Services& services = link_.services;
    if (services.state.StopwatchOn) StartStopWatch(services);
    // Read as UTF-8 when it is, else as Windows-1252 (the server's older pages).
    std::string text = UnescapeAmpersands(DecodeExternalText(link_.Fetch(url)));
    if (text == kTimeOutReply) {
        if (!link_.transport.LastStopped()) ShowInternetAdvice();
        WriteDebugLog(services, "RequestInformationFromServer timed out", MaskPasswords(url));
        return false;
    }
    reply = std::move(text);
    const std::string errorMessage = ReplyElement(reply, "ErrorMessage");
    std::string confirm = ReplyElement(reply, "Confirm");
    if (confirm.empty()) confirm = ReplyElement(reply, "confirm");
    // Logged addresses carry "***" for every password value.
    WriteDebugLog(services, "RequestInformationFromServer", MaskPasswords(url));
    if (services.state.StopwatchOn) WriteStopWatchLog(services, "RequestInformationFromServer");
    if (confirm != "Yes" && !acceptAnyReply) {
        link_.ui.ShowMessage("Error : " + errorMessage, MessageIcon::Critical, services.state.ProgramTitle);
        return false;
    }
    return true;
}

}  // namespace kestro
