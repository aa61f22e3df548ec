/*
 * Reads lookup-server's arguments into a CommandLine and prints its usage. ReadCommandLine walks
 * argv one option at a time, checks each value against that option's range or form, and stops at
 * the first bad one with a message in problem. The checks that join options (certificate, key and
 * TLS port) run only after every argument is read, so the order of those options on the line does
 * not matter. NeedsExistingDatabase then looks at the one-shot fields, whose defaults of -1, empty
 * or 0 mean not asked for. Every numeric option goes through ReadNumber, so all share its digit
 * rules.
 */
#include "command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kestro::lookup {

namespace {

// A whole number of digits only (no sign, no blanks) that fits the type.
bool ReadNumber(const std::string& text, unsigned long long& out) {
    // Refusing anything but digits before strtoull keeps out blanks, '+' and '-', which strtoull
    // would accept, reading '-5' as a huge wrapped value; the empty test keeps "" from reading as
    // 0.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull sets errno to ERANGE on overflow but never clears it, so a stale value from earlier
    // would otherwise fail a good number.
    errno = 0;
    out = std::strtoull(text.c_str(), nullptr, 10);
    // A number above ULLONG_MAX comes back clamped with ERANGE set, so it is refused here instead
    // of being taken as the largest value.
    return errno == 0;
}

// A whole number with an optional "-" before its digits, within -limit to limit.
bool ReadSignedNumber(const std::string& text, long long limit, long long& out) {
    // A lone "-" leaves an empty rest, which ReadNumber refuses; "--5" fails because its rest
    // still starts with '-'.
    const bool negative = !text.empty() && text[0] == '-';
    unsigned long long n = 0;
    // The bound is checked on the unsigned value before any cast, so with limit 1000000000000 the
    // text "1000000000001" or "-1000000000001" is refused.
    if (!ReadNumber(negative ? text.substr(1) : text, n) || n > static_cast<unsigned long long>(limit)) return false;
    // Negating after the cast is exact because n is at most limit, itself a long long.
    out = negative ? -static_cast<long long>(n) : static_cast<long long>(n);
    return true;
}

// The most credits one --add-credits adds or takes away.
constexpr long long kMostCreditsAdded = 1000000000000LL;

}  // namespace

// Only the database name comes from kDefaultDatabase; every other default in this text is written
// out literally.
void PrintUsage(std::ostream& out) {
    out << "usage: lookup-server [--bind ADDRESS] [--port N] [--base-path PATH] [--db FILE]\n"
           "                     [--size small|medium|large|full] [--seed N] [--definitions FILE] [--threads N]\n"
           "                     [--address-data DIR] [--tls-cert FILE --tls-key FILE [--tls-port N]]\n"
           "       lookup-server [--db FILE] --demo-account      print the demo account (COID= and Password=)\n"
           "       lookup-server [--db FILE] --list-postcodes N  print N UK postcodes of the database\n"
           "       lookup-server [--db FILE] --list-zips N       print N US ZIP codes of the database\n"
           "       lookup-server [--db FILE] --generate-only     create the database and exit\n"
           "       lookup-server [--db FILE] --export-csv FILE   write its UK addresses as local address data (CSV)\n"
           "       lookup-server [--db FILE] --credits COID      print the account's credits left\n"
           "       lookup-server [--db FILE] --add-credits COID N  add N credits (N below 0 takes them away, down\n"
           "                                                     to none left) and print the credits left; a server\n"
           "                                                     running on the database counts it within a second\n"
           "--db defaults to "
        << kDefaultDatabase
        << " in the current folder.\n"
           "--address-data DIR answers the searches by postcode, sector and outward code from DIR/PAF_FULL.dat, made\n"
           "from this database's addresses (--export-csv FILE, then kestro-tool build-data FILE --out DIR).\n"
           "--scan-words looks for words by reading all addresses instead of the word index (slow; to compare).\n"
           "Without the database file, a new one is generated with sample data of the given size and seed;\n"
           "--demo-account, --list-postcodes, --list-zips, --export-csv, --credits and --add-credits work on the\n"
           "data of a database that is there, and refuse a missing one.\n"
           "--port 0 listens on any free port; the address served is printed as \"Listening on URL\".\n"
           "--tls-cert FILE --tls-key FILE serve HTTPS (TLS 1.2 or later) with that certificate (PEM, the server's\n"
           "certificate first, then any intermediate ones) and its private key (PEM, without a passphrase): on\n"
           "--tls-port N, beside plain HTTP on --port (0: any free port; both addresses are printed, http first),\n"
           "or on --port alone without --tls-port. The account's web pages are then served over HTTPS only.\n"
           "Limits (per client address: its IPv4 address or IPv6 /64 network):\n"
           "  --account-failures N         failed logins to one account before it backs off (default 5)\n"
           "  --address-failures N         failed logins from one address before it backs off (default 20)\n"
           "  --accounts-per-hour N        new accounts per address and hour (default 10)\n"
           "  --sessions-per-address N     logins to the account web pages held from one address (default 100)\n"
           "  --sessions-per-account N     logins to the account web pages one account holds (default 10; a further\n"
           "                               login ends the account's oldest)\n"
           "  --search-work N              thousands of database steps one search may take (default 20000; 0: no bound)\n"
           "  --broad-searches N           searches refused as too broad from one address before it backs off (default 10)\n"
           "  --definitions-per-hour N     interface definitions one account may send per hour (default 40)\n"
           "  --connections-per-address N  open connections per address (default 8)\n"
           "  --request-seconds N          time a client has to send one request (default 10)\n"
           "  --keep-alive-seconds N       time an idle connection is kept open (default 5)\n"
           "Limits of the whole server:\n"
           "  --waiting-connections N      accepted connections waiting for a worker (default 4 per thread)\n"
           "  --definitions-kept N         interface definitions sent in that the server keeps (default 20000)\n"
           "  --record-seconds N           time an account may fetch the records a search listed for it (default 86400)\n";
}

bool NeedsExistingDatabase(const CommandLine& options) {
    // With --generate-only a missing database is generated rather than refused, whatever one-shot
    // commands are also given.
    if (options.generateOnly) return false;
    // Each test reads a field's not-asked-for default: -1 for the counts because 0 is a count one
    // may ask for, empty for the export file, and 0 for the account, which the options never
    // accept as an account number.
    return options.demoAccount || options.listCount >= 0 || options.zipCount >= 0 || !options.exportCsv.empty() ||
           options.creditsCoid > 0;
}

// Options are read left to right; one given twice keeps its last value, and any field of out whose
// option is not given keeps what the caller put there.
bool ReadCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& problem) {
    // Reading starts at 1 because argv[0] is the program name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        // Takes the next argument as the value and advances i past it, so the loop does not read
        // it again as an option; an option that is the last argument is an error.
        auto takeValue = [&] {
            if (i + 1 >= argc) {
                problem = arg + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // The option's value as a number from low to high.
        unsigned long long n = 0;
        // Leaves the number in n for the branch to store, and names the accepted range in the
        // message, e.g. "--threads needs a number from 1 to 256, not '0'".
        auto takeNumber = [&](unsigned long long low, unsigned long long high, const char* range) {
            if (!takeValue()) return false;
            if (ReadNumber(value, n) && n >= low && n <= high) return true;
            problem = arg + " needs " + range + ", not '" + value + "'";
            return false;
        };
        // The largest unsigned long long, so --seed takes any number ReadNumber can read.
        const unsigned long long any = ~0ULL;
        if (arg == "--bind") {
            if (!takeValue()) return false;
            out.listen.bind = value;
        } else if (arg == "--port") {
            // 0 is accepted; the usage text gives it as any free port.
            if (!takeNumber(0, 65535, "a number from 0 to 65535")) return false;
            out.listen.port = static_cast<int>(n);
        } else if (arg == "--tls-port") {
            if (!takeNumber(0, 65535, "a number from 0 to 65535")) return false;
            out.listen.tlsPort = static_cast<int>(n);
        } else if (arg == "--tls-cert" || arg == "--tls-key") {
            if (!takeValue()) return false;
            // tlsCert and tlsKey being empty is what the pairing check below reads as not given,
            // so an empty file name here is refused instead of passing silently.
            if (value.empty()) {
                problem = arg + " needs a file name";
                return false;
            }
            (arg == "--tls-cert" ? out.listen.tlsCert : out.listen.tlsKey) = value;
        } else if (arg == "--base-path") {
            if (!takeValue()) return false;
            out.listen.basePath = value;
        } else if (arg == "--db") {
            if (!takeValue()) return false;
            if (value.empty()) {
                problem = "--db needs a file name";
                return false;
            }
            out.dbPath = value;
        } else if (arg == "--size") {
            if (!takeValue()) return false;
            if (PostcodeCountForSize(value) == 0) {
                problem = "--size needs small, medium, large or full, not '" + value + "'";
                return false;
            }
            out.sample.size = value;
        } else if (arg == "--seed") {
            if (!takeNumber(0, any, "a whole number (0 or more)")) return false;
            out.sample.seed = n;
        } else if (arg == "--definitions") {
            if (!takeValue()) return false;
            out.definitionsFile = value;
        } else if (arg == "--address-data") {
            if (!takeValue()) return false;
            // An empty addressData means no address data at all, so an empty folder would quietly
            // switch the option off.
            if (value.empty()) {
                problem = "--address-data needs a folder";
                return false;
            }
            out.addressData = value;
        } else if (arg == "--scan-words") {
            out.scanWords = true;
        } else if (arg == "--threads") {
            if (!takeNumber(1, 256, "a number from 1 to 256")) return false;
            out.listen.threads = static_cast<int>(n);
        } else if (arg == "--account-failures") {
            if (!takeNumber(1, 1000000, "a number from 1 to 1000000")) return false;
            out.limits.accountFailures = static_cast<int>(n);
        } else if (arg == "--address-failures") {
            if (!takeNumber(1, 1000000, "a number from 1 to 1000000")) return false;
            out.limits.addressFailures = static_cast<int>(n);
        } else if (arg == "--accounts-per-hour") {
            if (!takeNumber(0, 1000000, "a number from 0 to 1000000")) return false;
            out.limits.accountsPerHour = static_cast<int>(n);
        } else if (arg == "--sessions-per-address") {
            if (!takeNumber(1, 1000000, "a number from 1 to 1000000")) return false;
            out.limits.sessionsPerAddress = static_cast<int>(n);
        } else if (arg == "--sessions-per-account") {
            if (!takeNumber(1, 1000000, "a number from 1 to 1000000")) return false;
            out.limits.sessionsPerAccount = static_cast<int>(n);
        } else if (arg == "--search-work") {
            // Capping at LLONG_MAX keeps the cast to long long from going negative; the usage
            // gives 0 as no bound.
            if (!takeNumber(0, LLONG_MAX, "a whole number (0 or more)")) return false;
            out.limits.searchKilosteps = static_cast<long long>(n);
        } else if (arg == "--broad-searches") {
            if (!takeNumber(1, 1000000, "a number from 1 to 1000000")) return false;
            out.limits.broadSearches = static_cast<int>(n);
        } else if (arg == "--definitions-per-hour") {
            if (!takeNumber(0, 1000000, "a number from 0 to 1000000")) return false;
            out.limits.definitionsPerHour = static_cast<int>(n);
        } else if (arg == "--definitions-kept") {
            if (!takeNumber(0, LLONG_MAX, "a whole number (0 or more)")) return false;
            out.limits.definitionsKept = static_cast<long long>(n);
        } else if (arg == "--connections-per-address") {
            if (!takeNumber(1, 10000, "a number from 1 to 10000")) return false;
            out.listen.connectionsPerAddress = static_cast<int>(n);
        } else if (arg == "--request-seconds") {
            if (!takeNumber(1, 3600, "a number from 1 to 3600")) return false;
            out.listen.requestSeconds = static_cast<int>(n);
        } else if (arg == "--keep-alive-seconds") {
            if (!takeNumber(0, 3600, "a number from 0 to 3600")) return false;
            out.listen.keepAliveSeconds = static_cast<int>(n);
        } else if (arg == "--waiting-connections") {
            if (!takeNumber(1, 100000, "a number from 1 to 100000")) return false;
            out.listen.waitingConnections = static_cast<int>(n);
        } else if (arg == "--record-seconds") {
            // 366 days in seconds: 366 × 24 × 60 × 60 = 31622400, the figure the message names.
            if (!takeNumber(1, 366LL * 24 * 60 * 60, "a number from 1 to 31622400")) return false;
            out.limits.recordSeconds = static_cast<long long>(n);
        } else if (arg == "--demo-account") {
            out.demoAccount = true;
        } else if (arg == "--list-postcodes") {
            if (!takeNumber(0, LLONG_MAX, "a whole number (0 or more)")) return false;
            out.listCount = static_cast<long long>(n);
        } else if (arg == "--list-zips") {
            if (!takeNumber(0, LLONG_MAX, "a whole number (0 or more)")) return false;
            out.zipCount = static_cast<long long>(n);
        } else if (arg == "--export-csv") {
            if (!takeValue()) return false;
            // An empty exportCsv means the export was not asked for, so an empty file name would
            // silently drop the command.
            if (value.empty()) {
                problem = "--export-csv needs a file name";
                return false;
            }
            out.exportCsv = value;
        } else if (arg == "--credits") {
            // Account numbers start at 1, which keeps a creditsCoid of 0 free to mean neither
            // credits command was given.
            if (!takeNumber(1, LLONG_MAX, "an account number")) return false;
            out.creditsCoid = static_cast<long long>(n);
            // Resetting the flag lets a later --credits override an earlier --add-credits, as with
            // any option given twice.
            out.changeCredits = false;
        } else if (arg == "--add-credits") {
            // Both values are checked for up front, so "--add-credits 5" at the end of the line
            // gets a message naming both instead of one from takeValue after the account was read.
            if (i + 2 >= argc) {
                problem = arg + " needs an account number and a number of credits";
                return false;
            }
            if (!takeNumber(1, LLONG_MAX, "an account number")) return false;
            out.creditsCoid = static_cast<long long>(n);
            if (!takeValue()) return false;
            // The credits count may be negative to take credits away; ReadSignedNumber bounds it
            // to plus or minus kMostCreditsAdded.
            if (!ReadSignedNumber(value, kMostCreditsAdded, out.addCredits)) {
                problem = arg + " needs a number of credits from -1000000000000 to 1000000000000, not '" + value + "'";
                return false;
            }
            out.changeCredits = true;
        } else if (arg == "--generate-only") {
            out.generateOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            // Returns at once: arguments after --help are neither read nor checked, and the TLS
            // checks below are skipped.
            out.help = true;
            return true;
        } else {
            problem = "unknown option " + arg;
            return false;
        }
    }
    // Certificate and key go together; exactly one of them given is an error.
    if (out.listen.tlsCert.empty() != out.listen.tlsKey.empty()) {
        problem = out.listen.tlsCert.empty() ? "--tls-key needs --tls-cert" : "--tls-cert needs --tls-key";
        return false;
    }
    // A --tls-port of any value, 0 included, needs the certificate and key.
    if (out.listen.tlsPort >= 0 && out.listen.tlsCert.empty()) {
        problem = "--tls-port needs --tls-cert and --tls-key";
        return false;
    }
    // Both ports 0 is allowed, since each then gets its own free port; only one fixed port given
    // to both, such as --port 8443 --tls-port 8443, is refused.
    if (out.listen.tlsPort > 0 && out.listen.tlsPort == out.listen.port) {
        problem = "--tls-port needs a port of its own, not --port's " + std::to_string(out.listen.port);
        return false;
    }
    return true;
}

}  // namespace kestro::lookup
