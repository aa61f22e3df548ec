/*
 * Turns a refused server certificate into an error-log line at every fetch and, once per
 * CertificateNotice object, a message telling the user what is wrong and whom to ask. AfterFetch
 * is called after each fetch with the certificate's verdict; ServerOfAddress trims the logged
 * address to its server part, and CertificateNoticeText builds the message for each problem.
 */
#include "server/certificate_notice.h"

#include "common/logs.h"

namespace kestro {

std::string ServerOfAddress(const std::string& address) {
    const std::size_t scheme = address.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    return address.substr(0, address.find_first_of("/?#", hostStart));
}

std::string CertificateNoticeText(CertificateProblem problem, const std::string& programTitle) {
    std::string what;
    std::string advice;
    switch (problem) {
    case CertificateProblem::None:
        return "";
    case CertificateProblem::Untrusted:
        what = "is not trusted by this computer";
        advice = "Ask whoever runs your lookup server to use a certificate from an authority this computer "
                 "trusts, or ask your IT support to add their authority to this computer's trusted root "
                 "certificates.";
        break;
    case CertificateProblem::WrongName:
        what = "is made out for another name than the address this computer uses for it";
        advice = "Ask whoever runs your lookup server for its right secure address, or for a certificate "
                 "that names the address you use.";
        break;
    case CertificateProblem::Expired:
        what = "has expired or is not yet valid";
        advice = "Check that this computer's date and time are right. If they are, ask whoever runs your "
                 "lookup server to renew its certificate.";
        break;
    case CertificateProblem::Other:
        what = "was refused by this computer";
        advice = "Ask whoever runs your lookup server to check its certificate.";
        break;
    }
    // The problem fills in the middle of the first sentence; paragraphs are separated by blank
    // lines written as CR LF pairs.
    return "The lookup server's certificate " + what + ", so " + programTitle +
           " will not send your account details to it.\r\n\r\n" + advice +
           "\r\n\r\nThe reason is also in the program's error log.";
}

void CertificateNotice::AfterFetch(Services& services, ServerUi& ui, const std::string& address,
                                     CertificateProblem problem) {
    if (problem == CertificateProblem::None) return;
    // The server alone, never the request: its values include the account's password.
    WriteErrorLog(services, "Secure connection refused: " + CertificateProblemText(problem),
                  ServerOfAddress(address));
    // Logging comes before this check, so every refusal is logged even after the notice has been
    // shown once.
    if (shown_) return;
    shown_ = true;
    ui.ShowMessage(CertificateNoticeText(problem, services.state.ProgramTitle), MessageIcon::Exclamation,
                   services.state.ProgramTitle);
}

}  // namespace kestro
