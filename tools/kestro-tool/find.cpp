#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

#include "commands.h"
#include "read_only_files.h"
#include "terminal_text.h"
#include "common/numbers.h"
#include "common/program_state.h"
#include "common/text_case.h"
#include "lookup/find.h"
#include "lookup/postcode_slips.h"
#include "lookup/querydata.h"
#include "lookup/reply_rows.h"
#include "lookup/server_search.h"
#include "lookup/test_data.h"
#include "platform/stdfs/std_clock.h"
#include "platform/stdfs/std_file_system.h"
#include "server/request_address.h"
#include "server/server_addresses.h"
#include "server/talk_to_server.h"
#include "server/transport.h"
#include "lookup/session.h"

#ifdef _WIN32
#include "platform/win32/win32_registry.h"
#include "platform/win32/wininet_client.h"
#else
#include "no_registry.h"
#include "platform/httplib/httplib_client.h"
#endif

namespace kestro::tool {

namespace {

class ToolSystem : public SystemInfo {
public:
    std::string ComputerName() override { return Env("COMPUTERNAME", "HOSTNAME"); }
    std::string UserName() override { return Env("USERNAME", "USER"); }
    std::string TempFolder() override { return Env("TEMP", "TMPDIR").empty() ? "." : Env("TEMP", "TMPDIR"); }

private:
    static std::string Env(const char* a, const char* b) {
        if (const char* v = std::getenv(a)) return v;
        if (const char* v = std::getenv(b)) return v;
        return "";
    }
};

// The exit statuses of find besides 0 (rows listed) and 2 (argument errors).
constexpr int kNothingFound = 1;
constexpr int kNoReply = 3;
constexpr int kRefused = 4;

// Every message goes to stderr; every question is answered No; nothing is opened.
class ToolUi : public ServerUi {
public:
    explicit ToolUi(std::ostream& err) : err_(err) {}
    // A message may be the server's text (its error message, a notice): filtered for the terminal.
    void ShowMessage(const std::string& text, MessageIcon, const std::string&) override {
        err_ << TerminalText(text, true) << "\n";
    }
    bool AskYesNo(const std::string& text, const std::string&) override {
        // The window's advice about firewalls when no reply came: the tool says in one line of its own
        // what happened instead.
        if (text == InternetAdviceText()) return false;
        err_ << TerminalText(text, true) << "(answered No)\n";
        return false;
    }
    // A page the server names may carry the account's password like a request does.
    void OpenPage(const std::string& address) override {
        err_ << "(not opened: " << MaskPasswords(address) << ")\n";
    }

private:
    std::ostream& err_;
};

class NoPasswordChange : public ChangePasswordStep {
public:
    bool ChangePassword() override { return false; }
};

// The message for an installation without a License.xml to take the account from.
std::string NoAccountProblem(const std::string& installPath) {
    return "no License.xml in " + (installPath == "." ? std::string("this folder") : "'" + installPath + "'") +
           " to take the account from; give the account with --coid N --password P, or the installation"
           " folder with --install-path DIR";
}

// What became of a request that got no reply, in a few words: "the server did not answer within 30
// seconds", "could not connect".
std::string NoReplyReason(const Transport& transport) {
    if (transport.LastOutcome() == HttpOutcome::TimedOut) {
        return "the server did not answer within " + ShortestDecimal(transport.TimeoutSeconds) + " seconds";
    }
    return transport.LastError().empty() ? "could not connect" : transport.LastError();
}

// "ZZ99...": the test rows the lookup window lists for it, without a request and without a charge.
// They have no record ids, so the id column is empty.
int ListTestRows(const std::string& saveReply, std::ostream& out, std::ostream& err) {
    for (const std::string& row : TestSearchRows()) out << '\t' << row << '\n';
    out.flush();
    err << "kestro-tool find: the built-in test data: no request sent, nothing charged"
        << (saveReply.empty() ? "" : ", no reply to save") << "\n";
    return 0;
}

bool IsHttpAddress(const std::string& address) {
    const std::string upper = UpperAscii(address);
    return upper.rfind("HTTP://", 0) == 0 || upper.rfind("HTTPS://", 0) == 0;
}

}  // namespace

// One search, as the lookup window's Find button makes it, with the account of the installation's
// License.xml or the one given. Prints the reply's header fields as Name=value lines, then the rows
// as `kestro-tool rows` lists them; --save-reply keeps the reply text for `kestro-tool rows`. A test
// search ("ZZ99") lists the window's test rows without asking the server. Exit status 0 when rows
// were listed, 1 when none were, 3 when no reply came, 4 when the server refused the search.
int Find(const Args& args, std::ostream& out, std::ostream& err) {
    std::string server, installPath = ".", coid, password, text, saveReply, caFile;
    bool haveServer = false, haveCoid = false, havePassword = false, haveText = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool option = a == "--server" || a == "--install-path" || a == "--coid" || a == "--password" ||
                            a == "--save-reply" || a == "--ca-file";
        if (option && i + 1 >= args.size()) return ArgumentError(err, "find", a + " needs a value");
        if (a == "--server") {
            server = args[++i];
            haveServer = true;
        } else if (a == "--install-path") {
            installPath = args[++i];
        } else if (a == "--coid") {
            coid = args[++i];
            haveCoid = true;
        } else if (a == "--password") {
            password = args[++i];
            havePassword = true;
            if (password == "-") {
                password = PasswordFromStandardInput();
                if (password.empty())
                    return ArgumentError(err, "find", "--password -: standard input holds no password");
            }
        } else if (a == "--save-reply") {
            saveReply = args[++i];
        } else if (a == "--ca-file") {
            caFile = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return ArgumentError(err, "find", UnexpectedArgumentProblem(a));
        } else if (haveText) {
            // The texts are not repeated: a password with a blank, given without quotes, would be.
            return ArgumentError(err, "find", "one search TEXT only (put a text with blanks in quotes)");
        } else {
            text = a;
            haveText = true;
        }
    }
    if (!haveText) return ArgumentError(err, "find", "the search TEXT is missing");
    if (text.find_first_not_of(" \t") == std::string::npos)
        return ArgumentError(err, "find", "the search TEXT is empty");
    if (haveCoid != havePassword)
        return ArgumentError(err, "find", haveCoid ? "--coid needs --password" : "--password needs --coid");
    if (haveServer && !IsHttpAddress(server)) {
        return ArgumentError(err, "find",
                             "--server needs a base address such as http://localhost:55117/k, not '" + server + "'");
    }
    if (installPath != ".") {
        const std::string problem = FolderProblem("--install-path", installPath);
        if (!problem.empty()) return ArgumentError(err, "find", problem);
    }
    if (!saveReply.empty()) {
        const std::string problem = FileToWriteProblem("--save-reply", saveReply);
        if (!problem.empty()) return ArgumentError(err, "find", problem);
    }
    if (!caFile.empty()) {
#ifdef _WIN32
        return ArgumentError(err, "find",
                             "--ca-file is for the Linux build; on Windows add the authority to the system's "
                             "certificate store");
#else
        if (!StdFileSystem().ReadAll(caFile))
            return ArgumentError(err, "find", "--ca-file needs a PEM file of certificate authorities, not '" + caFile + "'");
#endif
    }
    // The lookup window answers a test search itself, whatever the account: so does the tool.
    if (IsTestSearch(text)) return ListTestRows(saveReply, out, err);

    ProgramState state;
    state.InstallPath = installPath;
    ReadOnlyFiles files;
#ifdef _WIN32
    // The server settings of the machine and the user, as the program reads them (only read here).
    Win32Registry registry;
#else
    NoRegistry registry;
#endif
    StdClock clock;
    ToolSystem system;
#ifdef _WIN32
    win32::WinInetClient http;
#else
    HttplibClient http(caFile);
#endif
    ToolUi ui(err);
    Session session(state, {files, registry, clock, system, http, ui});
    session.UseDeploymentAddresses();
    if (!server.empty()) session.addresses.UseOnly(server);
    IdentityClass& identity = session.identity;
    if (haveCoid) {
        const auto number = WholeNumber32(coid);
        if (!number) return ArgumentError(err, "find", "--coid needs a whole number, not '" + coid + "'");
        identity.COID = *number;
        identity.CO_Password = password;
    } else if (!identity.load()) {
        return ArgumentError(err, "find", NoAccountProblem(installPath));
    }
    session.programIdentity.load(false);
    // The installation's definitions, read only: a newer set announced by the reply is never saved.
    session.definitions.Init();
    NoPasswordChange noPasswordChange;
    QueryServices query = session.Query(noPasswordChange);
    Transport& transport = session.transport;
    ServerAddresses& addresses = session.addresses;

    // A UK postcode typed with a plain slip is searched as the lookup window searches it, and said so.
    if (IsUkAccount(session)) {
        PostcodeSearchText corrected = CorrectPostcodeSlips(text);
        if (!corrected.postcode.empty()) {
            err << "kestro-tool find: searching for " << corrected.postcode << "\n";
            text = std::move(corrected.text);
        }
    }

    Querydata q;
    q.Postcode = text;
    q.Country = "UK";
    std::string accountPassword = identity.CO_Password;
    std::int32_t account = identity.COID;
    bool succeeded = false;
    q.Run(query, system.UserName(), accountPassword, account, nullptr, false, succeeded);
    if (!saveReply.empty() && !q.ReplyText.empty() && !StdFileSystem().WriteAtomically(saveReply, q.ReplyText)) {
        err << "kestro-tool find: cannot write the reply to " << saveReply << "\n";
        return 2;
    }
    if (!succeeded) {
        if (transport.LastOutcome() != HttpOutcome::Complete) {
            err << "kestro-tool find: no reply from " << addresses.BaseAddress() << ": " << NoReplyReason(transport)
                << "\n";
            return kNoReply;
        }
        // The server's own message is printed above.
        err << "kestro-tool find: the server refused the search\n";
        return kRefused;
    }

    // Every text of the reply is the server's: filtered before it reaches the terminal.
    const auto t = [](std::string_view value) { return TerminalText(value); };
    out << "COID=" << account << "\n"
        << "CompanyName=" << t(q.CompanyName) << "\n"
        << "CreditsLeft=" << q.CreditsLeft << "\n"
        << "CurrentProgVersionNo=" << ShortestDecimal(q.CurrentProgVersionNo) << "\n"
        << "CurrentDefVersionNo=" << ShortestDecimal(q.CurrentDefVersionNo) << "\n"
        << "ref3=" << t(q.ref3) << "\n"
        << "Charged=" << t(q.Charged) << "\n"
        << "DaysToExpire=" << q.DaysToExpire << "\n"
        << "CreditsToExpire=" << q.CreditsToExpire << "\n"
        << "CO_COUNTRY=" << t(q.CO_COUNTRY) << "\n"
        << "CO_Domain_ID=" << q.CO_Domain_ID << "\n"
        << "Credits_Display_Text=" << t(q.Credits_Display_Text) << "\n"
        << "Credits_Display_Color=" << q.Credits_Display_Color << "\n"
        << "Credits_Display_Size=" << q.Credits_Display_Size << "\n"
        << "Credits_Display_Bold=" << q.Credits_Display_Bold << "\n"
        << "Credits_Display_ShowButton=" << q.Credits_Display_ShowButton << "\n"
        << "Pop_Message=" << t(q.Pop_Message) << "\n"
        << "SmallMessageLine=" << t(q.SmallMessageLine) << "\n"
        << "SmallMessageLineLink=" << t(q.SmallMessageLineLink) << "\n"
        << "CountryLicienceDescription=" << t(q.CountryLicienceDescription) << "\n"
        << "CountryLicienceOptions=" << t(q.CountryLicienceOptions) << "\n"
        << "Desc1=" << t(q.Desc1) << "\n"
        << "Desc2=" << t(q.Desc2) << "\n";
    // The rows as `kestro-tool rows` lists them.
    const ReplyRows rows = ReadReplyRows(q.AddressData);
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        out << t(rows.rows.id(i)) << '\t' << t(rows.rows.Line(i)) << '\n';
    if (rows.thoroughfare) out << "thoroughfare\t" << t(rows.thoroughfare->Line) << '\n';
    out.flush();
    if (rows.tooManyRows) err << "kestro-tool find: " << rows.error << "\n";
    if (rows.rows.size() == 0 && !rows.thoroughfare) {
        err << "kestro-tool find: no addresses found for '" << TerminalText(text) << "'\n";
        return kNothingFound;
    }
    return 0;
}

}  // namespace kestro::tool
