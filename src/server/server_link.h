#pragma once
// Everything a request to the lookup server needs: the shared services, the transport, the base
// addresses and the user interface that answers its messages and questions.
#include "common/services.h"
#include "common/user_files.h"
#include "server/certificate_notice.h"
#include "server/server_addresses.h"
#include "server/server_ui.h"
#include "server/transport.h"

namespace kestro {

struct ServerLink {
    Services& services;
    Transport& transport;
    ServerAddresses& addresses;
    ServerUi& ui;
    // The program-wide "no internet" flag: questions before opening a web page then warn of it.
    bool NoInternet = false;
    // Tells the user once in a run that a secure server's certificate was refused.
    CertificateNotice certificateNotice{};

    // GetURL with the home of the proxy settings file: the user's folder, or the program folder
    // for the office's settings an administrator placed there. A refused certificate is logged, and
    // the user told of it the first time.
    std::string Fetch(const std::string& address) {
        std::string reply =
            transport.GetURL(address, DefaultedFolder(services.files, services.state, kProxySettingsFile));
        certificateNotice.AfterFetch(services, ui, address, transport.LastCertificateProblem());
        return reply;
    }
};

}  // namespace kestro
