// lookup-server: the reference lookup server, over an embedded SQLite database of generated
// sample data.
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "definitions_data.h"
#include "http_server.h"
#include "lookup_service.h"
#include "sample_data.h"
#include "schema.h"

namespace {

using namespace kestro::lookup;

int Usage(std::ostream& out, int code) {
    out << "usage: lookup-server [--bind ADDRESS] [--port N] [--base-path PATH] [--db FILE]\n"
           "                     [--size small|medium|large|full] [--seed N] [--definitions FILE] [--threads N]\n"
           "       lookup-server [--db FILE] --demo-account      print the demo account (COID= and Password=)\n"
           "       lookup-server [--db FILE] --list-postcodes N  print N postcodes of the database\n"
           "       lookup-server [--db FILE] --generate-only     create the database and exit\n"
           "--scan-words looks for words by reading all addresses instead of the word index (slow; to compare).\n"
           "Without the database file, a new one is generated with sample data of the given size and seed.\n"
           "--port 0 listens on any free port; the address served is printed as \"Listening on URL\".\n";
    return code;
}

bool ReadNumber(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

void PrintDemoAccount(Connection& db) {
    auto& s = db.Prepare("SELECT coid, password FROM accounts WHERE coid = ?1");
    s.Bind(1, kDemoCoid);
    if (!s.Step()) throw DbError("the database has no demo account");
    std::cout << "COID=" << s.Int(0) << "\nPassword=" << s.Text(1) << "\n";
    s.Reset();
}

// Postcodes spread evenly over the whole database, so a benchmark touches all of it.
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

}  // namespace

int main(int argc, char** argv) {
    ListenOptions listen;
    SampleDataOptions sample;
    std::string dbPath = "kestro-lookup.db";
    std::string definitionsFile;
    bool demoAccount = false, generateOnly = false, scanWords = false;
    long long listCount = -1;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "lookup-server: " << arg << " needs a value\n";
                std::exit(Usage(std::cerr, 2));
            }
            return argv[++i];
        };
        long long n = 0;
        if (arg == "--bind") {
            listen.bind = value();
        } else if (arg == "--port") {
            if (!ReadNumber(value(), n) || n < 0 || n > 65535) return Usage(std::cerr, 2);
            listen.port = static_cast<int>(n);
        } else if (arg == "--base-path") {
            listen.basePath = value();
        } else if (arg == "--db") {
            dbPath = value();
        } else if (arg == "--size") {
            sample.size = value();
            if (PostcodeCountForSize(sample.size) == 0) return Usage(std::cerr, 2);
        } else if (arg == "--seed") {
            if (!ReadNumber(value(), n) || n < 0) return Usage(std::cerr, 2);
            sample.seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--definitions") {
            definitionsFile = value();
        } else if (arg == "--scan-words") {
            scanWords = true;
        } else if (arg == "--threads") {
            if (!ReadNumber(value(), n) || n < 1 || n > 256) return Usage(std::cerr, 2);
            listen.threads = static_cast<int>(n);
        } else if (arg == "--demo-account") {
            demoAccount = true;
        } else if (arg == "--list-postcodes") {
            if (!ReadNumber(value(), n) || n < 0) return Usage(std::cerr, 2);
            listCount = n;
        } else if (arg == "--generate-only") {
            generateOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            return Usage(std::cout, 0);
        } else {
            std::cerr << "lookup-server: unknown option " << arg << "\n";
            return Usage(std::cerr, 2);
        }
    }

    try {
        if (!std::filesystem::exists(dbPath)) {
            std::cerr << "lookup-server: generating " << sample.size << " sample data into " << dbPath << "\n";
            CreateSampleDatabase(dbPath, sample, &std::cerr);
        }
        {
            Connection db(dbPath, false);
            CheckSchema(db);
        }
        if (demoAccount || listCount >= 0 || generateOnly) {
            Connection db(dbPath, false);
            if (demoAccount) PrintDemoAccount(db);
            if (listCount >= 0) ListPostcodes(db, listCount);
            return 0;
        }

        std::string definitions = kEmbeddedDefinitions;
        if (!definitionsFile.empty()) {
            std::ifstream in(definitionsFile, std::ios::binary);
            if (!in) {
                std::cerr << "lookup-server: cannot read " << definitionsFile << "\n";
                return 1;
            }
            std::ostringstream text;
            text << in.rdbuf();
            definitions = text.str();
        }
        {
            // Switch the file to the write-ahead log once, before the workers open it.
            Connection db(dbPath, false);
            ConfigureServingConnection(db);
        }
        // The worker threads' heaps keep their free memory: by default each request's replies and rows
        // grew a heap and the next free gave the memory back, two system calls and page faults per
        // request. A few MB per thread at most.
        mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
        mallopt(M_TOP_PAD, 1024 * 1024);
        LookupService service(dbPath, definitions);
        if (scanWords) service.ScanForWords();
        const bool served = Serve(service, listen, [](const std::string& url) {
            std::cout << "Listening on " << url << std::endl;
        });
        if (!served) {
            std::cerr << "lookup-server: cannot listen on " << listen.bind << " port " << listen.port << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "lookup-server: " << e.what() << "\n";
        return 1;
    }
}
