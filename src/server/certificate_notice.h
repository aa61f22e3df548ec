#pragma once
// What the program does when a secure server's certificate is refused: the reason goes to the error
// log at every refusal, and the user is told once in a run what is wrong and whom to ask, in place
// of the firewall advice a lost connection gets. Later refusals in the same run only reach the log.
#include <string>

#include "common/services.h"
#include "platform/http_client.h"
#include "server/server_ui.h"

namespace kestro {

class CertificateNotice {
public:
    // After every fetch of address: problem is how its certificate fared (None: nothing happens).
    void AfterFetch(Services& services, ServerUi& ui, const std::string& address, CertificateProblem problem);
    // Whether the user has been told in this run.
    bool Shown() const { return shown_; }

private:
    bool shown_ = false;
};

// The notice's text for a problem; programTitle names the program to the user.
std::string CertificateNoticeText(CertificateProblem problem, const std::string& programTitle);

// "https://host:port" of an address: the server it names, without the request and its values.
std::string ServerOfAddress(const std::string& address);

}  // namespace kestro
