#pragma once
// The client's session on in-memory fakes, with a server that answers every request with one
// text: the harnesses of server replies hand the input to the program's own requests through it.
#include <functional>
#include <string>
#include <vector>

#include "common/program_state.h"
#include "fixtures/scripted_ui.h"
#include "lookup/session.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"
#include "platform/http_client.h"

namespace kestro::fuzz {

// Answers every GET at once with the same body, and keeps the addresses asked for.
class ReplyingClient : public HttpClient {
public:
    std::string body;
    std::vector<std::string> urls;

    HttpResult Get(const HttpGet& request, const std::function<bool()>&) override {
        urls.push_back(request.url);
        HttpResult result;
        result.outcome = HttpOutcome::Complete;
        result.status = 200;
        result.body = body;
        return result;
    }
};

inline constexpr const char* kInstallPath = "C:\\Kestro";

struct SessionRig {
    ProgramState state;
    FakeFileSystem files;
    FakeRegistry registry;
    FakeClock clock;
    FakeSystemInfo system;
    ReplyingClient http;
    testing::ScriptedUi ui;
    Session session{state, {files, registry, clock, system, http, ui}};

    explicit SessionRig(std::string reply) {
        http.body = std::move(reply);
        state.InstallPath = kInstallPath;
        session.addresses.UseOnly("http://lookup.test/kestrolookupadmin");
        session.identity.COID = 51234;
        session.identity.CO_Domain_ID = 1;
        session.identity.CO_COUNTRY = "UK";
        session.identity.CO_Password = "secret";
    }
    std::string InstallFile(const std::string& name) const { return std::string(kInstallPath) + "\\" + name; }
};

}  // namespace kestro::fuzz
