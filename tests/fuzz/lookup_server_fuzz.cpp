// lookup-server's request handling: the page and the query of a request, straight through the
// service's handler (no sockets), on a small generated database made once per process in a temporary
// folder. The input is the request target ("/AppQueryData.aspx?co=...&ps=..."), then after a zero
// byte an optional form body (POST). "@COID@", "@PASSWORD@" and "@SCRAMBLED@" in it stand for the
// demo account's number, its password and the password scrambled as the program sends it, so that
// saved inputs reach the pages behind a login. Every reply must be
// a well-formed status with a body, and the handler must never throw.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <httplib.h>

#include "account_store.h"
#include "common/text_utils.h"
#include "definitions_data.h"
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "lookup_service.h"
#include "sample_data.h"
#include "schema.h"
#include "server/scramble.h"
#include "sqlite_db.h"

namespace {

namespace lk = kestro::lookup;

struct Server {
    std::filesystem::path folder;
    std::string coid;
    std::string password;
    std::string scrambled;
    std::string passwordHash;
    std::unique_ptr<lk::LookupService> service;

    Server() {
        char pattern[] = "/tmp/kestro-fuzz-server-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        folder = made;
        const std::string db = (folder / "lookup.db").string();
        lk::CreateSampleDatabase(db, lk::SampleDataOptions{}, nullptr);
        {
            lk::Connection connection(db, false);
            coid = lk::MetaValue(connection, lk::kMetaDemoCoid);
            password = lk::MetaValue(connection, lk::kMetaDemoPassword);
            passwordHash = lk::FindAccount(connection, std::stoll(coid))->passwordHash;
        }
        scrambled = kestro::EncodeString(password).text;
        // Limits that never lock the fuzzer out, and searches kept short.
        lk::ServiceLimits limits;
        limits.accountFailures = 1 << 30;
        limits.addressFailures = 1 << 30;
        limits.accountsPerHour = 1 << 30;
        limits.broadSearches = 1 << 30;
        limits.searchKilosteps = 500;
        service = std::make_unique<lk::LookupService>(db, lk::kEmbeddedDefinitions, limits);
    }
    // Puts the demo account's password back after an input changed it, so that the inputs that log in
    // keep working for the rest of the run. The service reads the account afresh after a change.
    void UndoPasswordChange() {
        lk::Connection connection((folder / "lookup.db").string(), false);
        lk::SetPasswordHash(connection, std::stoll(coid), passwordHash);
        lk::SetMetaValue(connection, lk::kMetaDemoPassword, password);
    }
    ~Server() {
        service->Stop();
        service.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

Server& TheServer() {
    static Server server;
    return server;
}

}  // namespace

KESTRO_FUZZ_TARGET(lookup_server) {
    Server& server = TheServer();
    auto parts = kestro::fuzz::SplitInput(kestro::fuzz::InputText(data, size), 2);
    for (std::string& part : parts) {
        part = kestro::ReplaceAll(part, "@COID@", server.coid);
        part = kestro::ReplaceAll(part, "@PASSWORD@", server.password);
        part = kestro::ReplaceAll(part, "@SCRAMBLED@", server.scrambled);
    }
    const std::string& target = parts[0];
    lk::ServiceRequest request;
    const std::size_t question = target.find('?');
    std::string page = target.substr(0, question);
    for (char& c : page) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    request.page = page;
    if (question != std::string::npos) {
        httplib::Params query;
        httplib::detail::parse_query_text(target.substr(question + 1), query);
        for (const auto& [key, value] : query) request.params.emplace_back(key, value);
    }
    request.serverAddress = "http://127.0.0.1:55117/kestrolookupadmin";
    request.clientAddress = "127.0.0.1";
    request.basePath = "/kestrolookupadmin";
    if (!parts[1].empty()) {
        request.method = "POST";
        httplib::Params form;
        httplib::detail::parse_query_text(parts[1], form);
        for (const auto& [key, value] : form) request.form.emplace_back(key, value);
    }
    const lk::ServiceReply reply = server.service->Handle(request);
    if (page == "/changepassword.aspx" && reply.body.find("<Confirm>Yes") != std::string::npos) {
        server.UndoPasswordChange();
    }
    FUZZ_CHECK(reply.status >= 200 && reply.status < 600);
    FUZZ_CHECK(!reply.contentType.empty());
    for (const auto& [name, value] : reply.headers) {
        FUZZ_CHECK(value.find('\n') == std::string::npos && value.find('\r') == std::string::npos);
    }
    return 0;
}
