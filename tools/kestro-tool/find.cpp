#include <cstdlib>
#include <ostream>
#include <string>

#include "commands.h"
#include "read_only_files.h"
#include "common/numbers.h"
#include "common/program_state.h"
#include "common/services.h"
#include "common/tags.h"
#include "common/version.h"
#include "lookup/querydata.h"
#include "lookup/reply_rows.h"
#include "platform/stdfs/std_clock.h"
#include "platform/stdfs/std_file_system.h"
#include "server/identity.h"
#include "server/program_identity.h"
#include "server/server_addresses.h"
#include "server/talk_to_server.h"
#include "server/transport.h"

#ifdef _WIN32
#include "platform/win32/win32_registry.h"
#include "platform/win32/wininet_client.h"
#else
#include "platform/httplib/httplib_client.h"
#endif

namespace kestro::tool {

namespace {


#ifndef _WIN32
// No registry on Linux: the base address comes from --server or is the development server.
class NoRegistry : public Registry {
public:
    bool WriteString(RegRoot, const std::string&, const std::string&, const std::string&, bool) override {
        return false;
    }
    bool WriteNumber(RegRoot, const std::string&, const std::string&, std::uint32_t) override {
        return false;
    }
    std::optional<RegValue> Read(RegRoot, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};
#endif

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

// Every message goes to stderr; every question is answered No; nothing is opened.
class ToolUi : public ServerUi {
public:
    explicit ToolUi(std::ostream& err) : err_(err) {}
    void ShowMessage(const std::string& text, MessageIcon, const std::string&) override {
        err_ << text << "\n";
    }
    bool AskYesNo(const std::string& text, const std::string&) override {
        err_ << text << "(answered No)\n";
        return false;
    }
    void OpenPage(const std::string& address) override { err_ << "(not opened: " << address << ")\n"; }

private:
    std::ostream& err_;
};

// The definitions version of the installation's Definitions.xml; a newer one is never saved.
class ToolDefinitions : public DefinitionStore {
public:
    ToolDefinitions(FileSystem& files, const std::string& installPath, const ProgramVersion& version)
        : program_(kestro::ProgramVersionNumber(version)) {
        if (auto text = files.ReadAll(installPath + "\\Definitions.xml")) {
            version_ = CleanNumber(
                GetBetweenTags("<DefinitionsVersion>", std::string_view(*text), "</DefinitionsVersion>"));
        }
    }
    double DefinitionsVersion() const override { return version_; }
    void SetDefinitionsVersion(double) override {}
    double ProgramVersionNumber() const override { return program_; }
    int ApplicationNumber() const override { return 0; }
    bool Save(const std::string&) override { return false; }
    void Init() override {}

private:
    double version_ = 0;
    double program_;
};

class NoPasswordChange : public ChangePasswordStep {
public:
    bool ChangePassword() override { return false; }
};

int Usage(std::ostream& err) {
    err << "usage: kestro-tool find [--server BASE] [--install-path DIR] [--coid N --password P] TEXT\n";
    return 2;
}

}  // namespace

// One search, as the lookup window's Find button makes it, with the account of the installation's
// License.xml or the one given. Prints the reply's header fields as Name=value lines, then the rows
// as `kestro-tool rows` lists them. Exit status 1 when the search did not succeed.
int Find(const Args& args, std::ostream& out, std::ostream& err) {
    std::string server, installPath = ".", coid, password, text;
    bool haveCoid = false, havePassword = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--server" && hasValue) {
            server = args[++i];
        } else if (a == "--install-path" && hasValue) {
            installPath = args[++i];
        } else if (a == "--coid" && hasValue) {
            coid = args[++i];
            haveCoid = true;
        } else if (a == "--password" && hasValue) {
            password = args[++i];
            havePassword = true;
        } else if (a.rfind("--", 0) == 0 || !text.empty()) {
            return Usage(err);
        } else {
            text = a;
        }
    }
    if (text.empty() || haveCoid != havePassword) return Usage(err);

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
    Services services{state, files, registry, clock, system};
#ifdef _WIN32
    win32::WinInetClient http;
#else
    HttplibClient http;
#endif
    Transport transport(http, files, clock);
    ServerAddresses addresses(ReadServerBaseAddresses(registry));
    if (!server.empty()) addresses.UseOnly(server);
    ToolUi ui(err);
    ServerLink link{services, transport, addresses, ui};
    IdentityClass identity(services);
    if (haveCoid) {
        const auto number = WholeNumber32(coid);
        if (!number) {
            err << "kestro-tool: --coid needs a whole number\n";
            return 2;
        }
        identity.COID = *number;
        identity.CO_Password = password;
    } else if (!identity.load()) {
        err << "kestro-tool: cannot read " << installPath << "/License.xml\n";
        return 2;
    }
    ProgramIdentityClass programIdentity(services);
    programIdentity.load(false);
    ToolDefinitions definitions(files, installPath, state.Version);
    TalkToServerClass talk(link, identity, &definitions);
    NoPasswordChange noPasswordChange;
    QueryServices query{link, identity, programIdentity, talk, definitions, noPasswordChange, {}};

    Querydata q;
    q.Postcode = text;
    q.Country = "UK";
    std::string accountPassword = identity.CO_Password;
    std::int32_t account = identity.COID;
    bool succeeded = false;
    q.Run(query, system.UserName(), accountPassword, account, nullptr, false, succeeded);
    if (!succeeded) {
        if (transport.LastOutcome() != HttpOutcome::Complete) {
            err << "kestro-tool: no reply from " << addresses.BaseAddress() << " (" << transport.LastError()
                << ")\n";
        } else {
            err << "kestro-tool: the search did not succeed\n";
        }
        return 1;
    }

    out << "COID=" << account << "\n"
        << "CompanyName=" << q.CompanyName << "\n"
        << "CreditsLeft=" << q.CreditsLeft << "\n"
        << "CurrentProgVersionNo=" << ShortestDecimal(q.CurrentProgVersionNo) << "\n"
        << "CurrentDefVersionNo=" << ShortestDecimal(q.CurrentDefVersionNo) << "\n"
        << "ref3=" << q.ref3 << "\n"
        << "Charged=" << q.Charged << "\n"
        << "DaysToExpire=" << q.DaysToExpire << "\n"
        << "CreditsToExpire=" << q.CreditsToExpire << "\n"
        << "CO_COUNTRY=" << q.CO_COUNTRY << "\n"
        << "CO_Domain_ID=" << q.CO_Domain_ID << "\n"
        << "Credits_Display_Text=" << q.Credits_Display_Text << "\n"
        << "Credits_Display_Color=" << q.Credits_Display_Color << "\n"
        << "Credits_Display_Size=" << q.Credits_Display_Size << "\n"
        << "Credits_Display_Bold=" << q.Credits_Display_Bold << "\n"
        << "Credits_Display_ShowButton=" << q.Credits_Display_ShowButton << "\n"
        << "Pop_Message=" << q.Pop_Message << "\n"
        << "SmallMessageLine=" << q.SmallMessageLine << "\n"
        << "SmallMessageLineLink=" << q.SmallMessageLineLink << "\n"
        << "CountryLicienceDescription=" << q.CountryLicienceDescription << "\n"
        << "CountryLicienceOptions=" << q.CountryLicienceOptions << "\n"
        << "Desc1=" << q.Desc1 << "\n"
        << "Desc2=" << q.Desc2 << "\n";
    // The rows as `kestro-tool rows` lists them.
    const ReplyRows rows = ReadReplyRows(q.AddressData);
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        out << rows.rows.id(i) << '\t' << rows.rows.Line(i) << '\n';
    if (rows.thoroughfare) out << "thoroughfare\t" << rows.thoroughfare->Line << '\n';
    out.flush();
    if (rows.tooManyRows) err << "kestro-tool: " << rows.error << "\n";
    return 0;
}

}  // namespace kestro::tool
