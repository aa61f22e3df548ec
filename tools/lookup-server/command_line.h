#pragma once
// The command line of lookup-server: its options, read into what the server runs with.
#include <ostream>
#include <string>

#include "http_server.h"
#include "sample_data.h"

namespace kestro::lookup {

// The database file without --db: in the current folder.
inline constexpr const char* kDefaultDatabase = "kestro-lookup.db";

struct CommandLine {
    ListenOptions listen;
    ServiceLimits limits;
    SampleDataOptions sample;
    std::string dbPath = kDefaultDatabase;
    std::string definitionsFile;  // "": the built-in definitions
    std::string addressData;      // --address-data DIR: the folder of PAF_FULL.dat; "": none
    bool scanWords = false;
    bool help = false;
    // The one-shot commands.
    bool demoAccount = false;
    bool generateOnly = false;
    long long listCount = -1;  // --list-postcodes N; -1 when not asked for
    long long zipCount = -1;   // --list-zips N; -1 when not asked for
    std::string exportCsv;     // --export-csv FILE; "" when not asked for
    // --credits COID, --add-credits COID N: the account (0 when neither is asked for), and N.
    long long creditsCoid = 0;
    long long addCredits = 0;
    bool changeCredits = false;  // --add-credits rather than --credits
};

// Whether the command line works on the data of a database that is there: it reads it (the demo
// account, postcodes, ZIP codes, the CSV export, an account's credits) or changes an account's credits. A missing
// database is then an error, not one to generate.
bool NeedsExistingDatabase(const CommandLine& options);

// Reads the arguments. False when one is wrong; problem then says what ("--port needs a number
// from 0 to 65535, not 'abc'").
bool ReadCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& problem);

void PrintUsage(std::ostream& out);

}  // namespace kestro::lookup
