#pragma once
// The client in one piece: the shared objects of the lookup program (account identity, program
// identity, interface definitions, server requests, transport and server addresses) over the
// platform services. Created once at start-up and passed down; kestro-tool and the tests assemble
// their client here too, so that every caller is wired the same way.
#include "common/program_state.h"
#include "common/services.h"
#include "interfacing/interface_defs.h"
#include "lookup/querydata.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/http_client.h"
#include "platform/registry.h"
#include "platform/system_info.h"
#include "server/definition_store.h"
#include "server/identity.h"
#include "server/program_identity.h"
#include "server/server_addresses.h"
#include "server/server_link.h"
#include "server/server_ui.h"
#include "server/talk_to_server.h"
#include "server/transport.h"

namespace kestro {

// What the session runs on: the operating system's services and the user interface that answers
// the server requests' messages and questions.
struct SessionPlatform {
    FileSystem& files;
    Registry& registry;
    Clock& clock;
    SystemInfo& system;
    HttpClient& http;
    ServerUi& ui;
};

// The interface definitions as the server requests see them: the version check of a search and the
// download of a newer set go to the definitions the lookup window matches against.
class InstalledDefinitions : public DefinitionStore {
public:
    InstalledDefinitions(InterfaceDefClass& definitions, const ProgramState& state)
        : definitions_(definitions), state_(state) {}
    // The requests object that downloads Definitions.xml while it is missing; set once both exist.
    void DownloadThrough(TalkToServerClass* talk) { talk_ = talk; }

    double DefinitionsVersion() const override;
    void SetDefinitionsVersion(double version) override;
    double RefusedDefinitionsVersion() const override;
    double ProgramVersionNumber() const override;
    int ApplicationNumber() const override;
    bool Save(const std::string& definitionsReply) override;
    void Init() override;

private:
    InterfaceDefClass& definitions_;
    const ProgramState& state_;
    TalkToServerClass* talk_ = nullptr;
};

class Session {
public:
    // requestsStore: the definitions store the server requests talk to, when a test scripts one;
    // otherwise the installed definitions of this session.
    Session(ProgramState& state, const SessionPlatform& platform, DefinitionStore* requestsStore = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The base addresses of the deployment (registry settings), live server first.
    void UseDeploymentAddresses();
    // Loads the interface definitions, downloading Definitions.xml while it is missing.
    void LoadDefinitions() { store.Init(); }
    // What a search needs, with the step that asks the user for a new password.
    QueryServices Query(ChangePasswordStep& changePassword, QueryOptions options = {});
    // The store the server requests talk to.
    DefinitionStore& RequestsStore() { return requestsStore_; }

    ProgramState& state;
    Services services;
    Transport transport;
    ServerAddresses addresses;
    ServerLink link;
    IdentityClass identity;
    ProgramIdentityClass programIdentity;
    InterfaceDefClass definitions;
    InstalledDefinitions store;
    TalkToServerClass talk;

private:
    DefinitionStore& requestsStore_;
    Registry& registry_;
};

}  // namespace kestro
