// The interface definitions exchanged with the server: the download after a search announces a new
// set, the update while Definitions.xml is missing, and the upload of a user's definition.
#include <cstdio>

#include "common/logs.h"
#include "common/numbers.h"
#include "common/stopwatch.h"
#include "server/reply_element.h"
#include "server/request_address.h"
#include "server/talk_to_server.h"

namespace kestro {

namespace {

enum class Fetch {
    Failed,   // no reply, or a refusal the request did not accept
    NoSet,    // a reply without a positive version: no set of definitions
    Refused,  // the store's check refused the set (it has logged why)
    Saved,    // saved by the store (or there is no store to save it)
};

struct FetchResult {
    Fetch outcome;
    double version;
};

// The download and the update alike: fetch the address, see that the reply is a set of definitions,
// and hand it to the store.
FetchResult FetchDefinitions(TalkToServerClass& talk, DefinitionStore* store, const std::string& address,
                             bool acceptAnyReply) {
    std::string reply;
    if (!talk.RequestInformationFromServer(address, reply, acceptAnyReply)) return {Fetch::Failed, 0.0};
    const double version = DefinitionsVersionOf(reply);
    // An error page can arrive here (the download accepts any reply): without a positive version it
    // is no set of definitions, and saving it would replace the working definitions with it.
    if (version <= 0) return {Fetch::NoSet, version};
    // The store checks the definitions before they replace its file; a refused set changes nothing,
    // and the loaded definitions stay in use.
    if (store && !store->Save(reply)) return {Fetch::Refused, version};
    return {Fetch::Saved, version};
}

}  // namespace

double DefinitionsVersionOf(const std::string& reply) {
    return CleanNumber(ReplyElement(reply, "DefinitionsVersion"));
}

std::string TalkToServerClass::DefinitionsProgramVersion() const {
    const ProgramVersion& v = link_.services.state.Version;
    char minor[8];
    std::snprintf(minor, sizeof minor, "%02d", v.minor % 100);
    const std::string text = std::to_string(v.major) + "." + minor + std::to_string(v.revision);
    return ShortestDecimal(CleanNumber(text));
}

std::string TalkToServerClass::DownloadDefinitionsAddress() const {
    return RequestAddress(link_.addresses.BaseAddress() + "/GetDefinitions.aspx?")
        .Add("pv", DefinitionsProgramVersion())
        .Add("co", identity_.CO_COUNTRY)
        .Text();
}

bool TalkToServerClass::DownloadNewDefinions() {
    Services& services = link_.services;
    services.state.CurrentStep = "DownloadNewDefinions";
    const FetchResult fetched = FetchDefinitions(*this, definitions_, DownloadDefinitionsAddress(), true);
    if (fetched.outcome == Fetch::NoSet) WriteErrorLog(services, "Definitions download without a version");
    if (fetched.outcome != Fetch::Saved) return false;
    const std::string versionText = FormatVersion(fetched.version);
    if (definitions_) definitions_->SetDefinitionsVersion(fetched.version);
    link_.ui.ShowStatus("Upgraded your Definitions to V" + versionText);
    if (definitions_) definitions_->Init();
    WriteLog(services, "Activity", "Definition upgraded to V" + versionText);
    if (services.state.StopwatchOn) WriteStopWatchLog(services, "Definition upgraded");
    return true;
}

std::string TalkToServerClass::UpdateDefinitionsAddress() const {
    const double version = definitions_ ? definitions_->DefinitionsVersion() : 0.0;
    return RequestAddress(link_.addresses.BaseAddress() + "/GetDefinitions.aspx")
        .Add("ver", ShortestDecimal(version))
        .Add("CO", identity_.CO_COUNTRY)
        .Text();
}

bool TalkToServerClass::UpdateDefintions() {
    link_.services.state.CurrentStep = "UpdateDefintions";
    // A reply without a positive version leaves the file as it is; without a store nothing is written.
    const FetchResult fetched = FetchDefinitions(*this, definitions_, UpdateDefinitionsAddress(), false);
    return fetched.outcome == Fetch::Saved && definitions_ != nullptr;
}

std::string TalkToServerClass::SendDefinitionAddress(int part, const std::string& D, const std::string& W,
                                                     const std::string& De, const std::string& Ti,
                                                     const std::string& Wt) const {
    RequestAddress address(link_.addresses.BaseAddress() + "/SendDefinition.aspx");
    address.Add("CO", identity_.COID);
    if (part == 1) {
        address.Add("DOID", identity_.CO_Domain_ID)
            .Add("D", ScrambledValue(D))
            .Add("W", ScrambledValue(W))
            .Add("Ti", ScrambledValue(Ti))
            .Add("Wt", ScrambledValue(Wt));
    } else {
        address.Add("D", ScrambledValue(D)).Add("De", ScrambledValue(De));
    }
    // The account's password last, as the searches send it: the server stores a definition only for
    // its account's holder (a server that does not ask for it ignores the value).
    address.Add("Ps", ScrambledValue(identity_.CO_Password));
    return address.Text();
}

void TalkToServerClass::SendDefTOServer(const std::string& D, const std::string& W, const std::string& De,
                                        const std::string& Ti, const std::string& Wt) {
    link_.services.state.CurrentStep = "SendDefTOServer";
    std::string reply;
    RequestInformationFromServer(SendDefinitionAddress(1, D, W, De, Ti, Wt), reply, false);
    RequestInformationFromServer(SendDefinitionAddress(2, D, W, De, Ti, Wt), reply, false);
}

}  // namespace kestro
