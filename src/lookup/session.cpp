/*
 * Passes the DefinitionStore calls of the server requests through to the session's interface
 * definitions and program state, and builds the Session from the platform services. The members
 * are built in declaration order, so each one already exists when a later one is given it. The
 * definitions store is linked to the requests object only after both exist.
 */
#include "lookup/session.h"

#include "common/version.h"

namespace kestro {

double InstalledDefinitions::DefinitionsVersion() const { return definitions_.DefinitionsVersion; }

void InstalledDefinitions::SetDefinitionsVersion(double version) { definitions_.DefinitionsVersion = version; }

double InstalledDefinitions::RefusedDefinitionsVersion() const { return definitions_.RefusedDefinitionsVersion; }

// The qualifier is needed because the member of the same name would otherwise hide the free
// function that reads the version number from the state's version text.
double InstalledDefinitions::ProgramVersionNumber() const { return kestro::ProgramVersionNumber(state_.Version); }

int InstalledDefinitions::ApplicationNumber() const { return static_cast<int>(definitions_.ApplicationNumber); }

bool InstalledDefinitions::Save(const std::string& definitionsReply) { return definitions_.Save(definitionsReply); }

// Without a requests object the definitions load only from what is installed; with one, they are
// given a callback that fetches a newer set through it.
void InstalledDefinitions::Init() {
    TalkToServerClass* talk = talk_;
    if (talk == nullptr) {
        definitions_.Init();
        return;
    }
    definitions_.Init([talk] { return talk->UpdateDefintions(); });
}

Session::Session(ProgramState& programState, const SessionPlatform& platform, DefinitionStore* requestsStore)
    : state(programState),
      services{programState, platform.files, platform.registry, platform.clock, platform.system},
      transport(platform.http, platform.files, platform.clock),
      link{services, transport, addresses, platform.ui},
      identity(services),
      programIdentity(services),
      definitions(services),
      store(definitions, programState),
      talk(link, identity, requestsStore ? requestsStore : &store),
      requestsStore_(requestsStore ? *requestsStore : store),
      registry_(platform.registry) {
    // talk is built after store, so store can only be given talk's address here, once talk exists.
    store.DownloadThrough(&talk);
}

void Session::UseDeploymentAddresses() { addresses = ServerAddresses(ReadServerBaseAddresses(registry_)); }

// requestsStore_ goes in, so a store scripted through the constructor also answers a search's
// requests.
QueryServices Session::Query(ChangePasswordStep& changePassword, QueryOptions options) {
    return QueryServices{link, identity, programIdentity, talk, requestsStore_, changePassword, std::move(options)};
}

}  // namespace kestro
