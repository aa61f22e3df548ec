// lookup-server: the reference lookup server, over an embedded SQLite database of generated
// sample data.
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "address_file.h"
#include "charge_book.h"
#include "command_line.h"
#include "csv_export.h"
#include "database_check.h"
#include "definitions_data.h"
#include "http_server.h"
#include "listen_problem.h"
#include "lookup_service.h"
#include "sample_data.h"
#include "schema.h"

namespace {

using namespace kestro::lookup;

// The demo account's number and password, as the generation kept it. Fails when the password is no
// longer known (changed through the server since).
void PrintDemoAccount(Connection& db) {
    const std::string coid = MetaValue(db, kMetaDemoCoid);
    const std::string password = MetaValue(db, kMetaDemoPassword);
    if (coid.empty()) throw DbError("the database has no demo account");
    if (password.empty())
        throw DbError("the demo account's password was changed through the server and is not kept; generate a new "
                      "database for a known one");
    std::cout << "COID=" << coid << "\nPassword=" << password << "\n";
}

// UK postcodes spread evenly over the whole database, so a benchmark touches all of it.
void ListPostcodes(Connection& db, long long n) {
    auto& count = db.Prepare("SELECT max(id) FROM postcodes");
    count.Step();
    const long long total = count.Int(0);
    count.Reset();
    if (n > total) n = total;
    if (n <= 0) return;
    const long long step = total / n;
    auto& s = db.Prepare("SELECT postcode FROM postcodes WHERE id = ?1");
    for (long long i = 0; i < n; ++i) {
        s.Reset().Bind(1, static_cast<std::int64_t>(1 + i * step));
        if (s.Step()) std::cout << s.Text(0) << "\n";
    }
    s.Reset();
}

// ZIP codes spread evenly over all of the database's, as the postcodes are. The distinct codes are
// walked through the index one seek each (a few thousand at most), not by reading every address.
void ListZips(Connection& db, long long n) {
    std::vector<std::string> zips;
    auto& next = db.Prepare("SELECT min(zip5) FROM us_addresses WHERE zip5 > ?1");
    for (std::string last;;) {
        next.Reset().Bind(1, last);
        if (!next.Step() || next.IsNull(0)) break;
        last = next.Text(0);
        zips.push_back(last);
    }
    next.Reset();
    const long long total = static_cast<long long>(zips.size());
    if (n > total) n = total;
    if (n <= 0) return;
    const long long step = total / n;
    for (long long i = 0; i < n; ++i) std::cout << zips[static_cast<std::size_t>(i * step)] << "\n";
}

// Whether the command line starts the server, rather than one of the one-shot commands.
bool ServesRequests(const CommandLine& o) {
    return !(o.demoAccount || o.generateOnly || o.listCount >= 0 || o.zipCount >= 0 || !o.exportCsv.empty() ||
             o.creditsCoid > 0);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    std::string problem;
    if (!ReadCommandLine(argc, argv, options, problem)) {
        std::cerr << "lookup-server: " << problem << "\n";
        PrintUsage(std::cerr);
        return 2;
    }
    if (options.help) {
        PrintUsage(std::cout);
        return 0;
    }
    const std::string& dbPath = options.dbPath;
    const ListenOptions& listen = options.listen;

    try {
        // The certificate and key are checked first: a server that can't speak TLS would only fail
        // after generating or opening its data.
        std::unique_ptr<TlsContext> tls;
        if (ServesTls(listen) && ServesRequests(options)) {
            try {
                tls = std::make_unique<TlsContext>(listen.tlsCert, listen.tlsKey);
            } catch (const TlsSetupError& e) {
                std::cerr << "lookup-server: cannot serve HTTPS: " << e.what() << "\n";
                return 1;
            }
        }
        const std::string missing = NeedsExistingDatabase(options) ? MissingDatabaseProblem(dbPath) : "";
        if (!missing.empty()) {
            // Generating one here would answer from a database nobody serves, and leave it behind (a
            // mistyped --db named a new one).
            std::cerr << "lookup-server: " << missing
                      << "; name one with --db FILE, or generate it first (--generate-only, or start the server)\n";
            return 1;
        }
        if (DatabaseToGenerate(dbPath)) {
            std::cerr << "lookup-server: generating " << options.sample.size << " sample data into " << dbPath << "\n";
            // The charges of an earlier database of that name are not the new one's.
            RemoveChargeBook(dbPath);
            CreateSampleDatabase(dbPath, options.sample, &std::cerr);
        }
        CheckDatabase(dbPath);
        if (options.demoAccount || options.listCount >= 0 || options.zipCount >= 0 || !options.exportCsv.empty() ||
            options.generateOnly) {
            Connection db(dbPath, false);
            if (options.demoAccount) PrintDemoAccount(db);
            if (options.listCount >= 0) ListPostcodes(db, options.listCount);
            if (options.zipCount >= 0) ListZips(db, options.zipCount);
            if (!options.exportCsv.empty()) {
                // The progress line only for a person watching: in a log it would be noise.
                const long long n = ExportCsv(db, options.exportCsv, isatty(STDERR_FILENO) ? &std::cerr : nullptr);
                std::cout << n << " addresses written to " << options.exportCsv << "\n";
            }
            return 0;
        }
        if (options.creditsCoid > 0) {
            Connection db(dbPath, false);
            AttachChargeBook(db, dbPath);
            std::cout << (options.changeCredits ? AddCredits(db, options.creditsCoid, options.addCredits)
                                                : CreditsLeft(db, options.creditsCoid))
                      << "\n";
            return 0;
        }

        std::string definitions = kEmbeddedDefinitions;
        if (!options.definitionsFile.empty()) {
            std::ifstream in(options.definitionsFile, std::ios::binary);
            if (!in) {
                std::cerr << "lookup-server: cannot read " << options.definitionsFile << "\n";
                return 1;
            }
            std::ostringstream text;
            text << in.rdbuf();
            definitions = text.str();
        }
        {
            // Switch the file to the write-ahead log once, before the workers open it.
            Connection db(dbPath, false);
            if (sqlite3_db_readonly(db.Handle(), "main") == 1)
                throw DbError(dbPath + " can't be written; the server writes accounts and charges into it");
            ConfigureServingConnection(db);
        }
        // The worker threads' heaps keep their free memory: by default each request's replies and rows
        // grew a heap and the next free gave the memory back, two system calls and page faults per
        // request. A few MB per thread at most.
        mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
        mallopt(M_TOP_PAD, 1024 * 1024);
        LookupService service(dbPath, definitions, options.limits);
        if (options.scanWords) service.ScanForWords();
        if (!options.addressData.empty()) {
            Connection db(dbPath, false);
            auto file = std::make_unique<const AddressFile>(options.addressData, db);
            std::cerr << "lookup-server: searches by postcode read " << file->AddressCount() << " addresses of "
                      << options.addressData << "\n";
            service.AnswerPostcodesFrom(std::move(file));
        }
        int failedPort = 0;
        const bool served = Serve(service, listen, tls.get(), [](const std::string& url) {
            std::cout << "Listening on " << url << std::endl;
        }, failedPort);
        if (!served) {
            std::cerr << "lookup-server: cannot listen on " << listen.bind << " port " << failedPort << ": "
                      << WhyCannotListen(listen.bind, failedPort) << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "lookup-server: " << e.what() << "\n";
        return 1;
    }
}
