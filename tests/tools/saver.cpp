// A test program, never shipped: saves the program's own files in a folder through the program's own
// save functions and the real file system of its platform, with one of two known contents ("old" or
// "new"). The kill-during-save tests stop it at random moments and then look at what the folder holds.
//
//   saver FOLDER old|new   saves every file once with that content; exit status 0 when all were saved
//   saver FOLDER loop [READY]  saves them again and again, new, old, new, ... until it is killed; first
//                              creates the file READY when given (so that a test can time its kill from
//                              the moment the saving begins rather than from a slow process start)
//
// The files: License.xml, UserDefinitions.xml, HotKey.xml, and the lookup lists (lookup.xml, a few
// hundred kilobytes so that a kill often lands in the middle of its write, and lookupVersion.xml).
#include <cstdio>
#include <string>

#include "advsearch/lookup_lists.h"
#include "interfacing/interface_defs.h"
#include "server/identity.h"
#include "server/server_link.h"
#include "shell/hot_key.h"
#include "shell/hot_key_control.h"

#ifdef _WIN32
#include "platform/win32/win32_file_system.h"
using PlatformFileSystem = kestro::Win32FileSystem;
#else
#include "platform/stdfs/std_file_system.h"
using PlatformFileSystem = kestro::StdFileSystem;
#endif

namespace kestro {
namespace {

// What the save functions ask of the system besides the files: nothing that changes their output.
class FixedClock : public Clock {
public:
    double MonotonicSeconds() override { return 0.0; }
    LocalDateTime Now() override { return {2026, 12, 13, 21, 30, 0}; }
    void Sleep(double) override {}
};

class NoRegistry : public Registry {
public:
    bool WriteString(RegRoot, const std::string&, const std::string&, const std::string&, bool) override { return true; }
    bool WriteNumber(RegRoot, const std::string&, const std::string&, std::uint32_t) override { return true; }
    std::optional<RegValue> Read(RegRoot, const std::string&, const std::string&) override { return std::nullopt; }
    bool DeleteValue(RegRoot, const std::string&, const std::string&) override { return true; }
};

class FixedSystem : public SystemInfo {
public:
    std::string ComputerName() override { return "SAVER"; }
    std::string UserName() override { return "saver"; }
    std::string TempFolder() override { return "."; }
};

class AnyHotKey : public HotKeys {
public:
    bool Register(int, const HotKeyCombination&) override { return true; }
    void Unregister(int) override {}
};

class SilentUi : public ServerUi {
public:
    void ShowMessage(const std::string&, MessageIcon, const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    void OpenPage(const std::string&) override {}
};

class NoTimers : public WindowTimers {
public:
    void Start(int, unsigned) override {}
    void Stop(int) override {}
};

class YesQuestion : public InformationQuestion {
public:
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// The lookup server's answer to the lists request: the lists of the version asked for.
class ListsServer : public HttpClient {
public:
    std::string reply;
    HttpResult Get(const HttpGet&, const std::function<bool()>&) override {
        HttpResult r;
        r.outcome = HttpOutcome::Complete;
        r.status = 200;
        r.body = reply;
        return r;
    }
};

std::string ListsReply(bool fresh) {
    const std::string version = fresh ? "8.1" : "7.2";
    std::string areas, towns, counties;
    // Old and new differ in length too, so that a mix of the two could not pass for either.
    const int count = fresh ? 12000 : 9000;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        areas += (i ? "," : "") + std::string(fresh ? "N" : "O") + n;
        towns += (i ? "," : "") + std::string(fresh ? "Newtown " : "Oldtown ") + n;
        if (i % 10 == 0) counties += (i ? "," : "") + std::string("County ") + n;
    }
    return "<Confirm>Yes</Confirm>\r\n<LookupListVersion>" + version + "</LookupListVersion>\r\n<A>" + areas +
           "</A>\r\n<T>" + towns + "</T>\r\n<O>" + counties + "</O>\r\n";
}

class Saver {
public:
    explicit Saver(const std::string& folder) {
        state_.InstallPath = folder;
        addresses_.UseOnly("http://lists.invalid");
        lists_.SetPath(folder);
        listsReply_[0] = ListsReply(false);
        listsReply_[1] = ListsReply(true);
    }

    // Saves every file with the old (false) or new (true) content; true when each save succeeded.
    bool SaveAll(bool fresh) {
        bool saved = true;

        identity_.COID = fresh ? 40213 : 17;
        identity_.CO_e_mail_address = fresh ? "accounts@newsupplies.example" : "jo@old.example";
        identity_.CO_Password = fresh ? "n3w-Pass!" : "old";
        identity_.CO_COMPANY = fresh ? "New Supplies & Sons Limited" : "Old Co";
        identity_.CO_LINE1 = fresh ? "Unit 4, Riverside Trading Estate" : "1 High St";
        identity_.CO_TOWN = fresh ? "Marshby" : "Bath";
        identity_.CO_POSTCODE = fresh ? "MB4 7QT" : "BA1 1AA";
        identity_.CO_COUNTRY = "UK";
        identity_.CO_Domain_ID = 1;
        identity_.Dealer_ID = fresh ? 12 : 0;
        saved = identity_.Save() && saved;

        for (int slot = 0; slot < 20; ++slot) {
            const std::string n = std::to_string(slot);
            definitions_.SaveDefinitions(slot, (fresh ? "New target " : "Old target ") + n,
                                         fresh ? "=FC_MC=Notepad" + n : "=FC=Edit" + n,
                                         fresh ? "{TAB}{Address1}{TAB}{Town}{TAB}{Postcode}" : "{Postcode}");
        }
        saved = definitions_.SaveUserDefined() && saved;

        hotKey_.KeyWin = !fresh;
        hotKey_.KeyCtrl = fresh;
        hotKey_.KeyAlt = fresh;
        hotKey_.KeyShift = false;
        hotKey_.KeyMain = fresh ? "76" : kDefaultHotKeyMain;
        saved = hotKey_.Save() && saved;

        listsServer_.reply = listsReply_[fresh ? 1 : 0];
        saved = lists_.UpdateList(true) && saved;
        return saved;
    }

private:
    ProgramState state_;
    PlatformFileSystem files_;
    NoRegistry registry_;
    FixedClock clock_;
    FixedSystem system_;
    Services services_{state_, files_, registry_, clock_, system_};
    IdentityClass identity_{services_};
    InterfaceDefClass definitions_{services_};
    AnyHotKey keys_;
    HotKeyControl control_{keys_, 1, HotKeyCombination{kHotKeyWin, 83}};
    zHotKey hotKey_{services_, control_};
    ListsServer listsServer_;
    Transport transport_{listsServer_, files_, clock_};
    ServerAddresses addresses_;
    SilentUi ui_;
    ServerLink link_{services_, transport_, addresses_, ui_};
    NoTimers timers_;
    YesQuestion question_;
    LookupLists lists_{link_, timers_, question_};
    std::string listsReply_[2];
};

}  // namespace
}  // namespace kestro

int main(int argc, char** argv) {
    const std::string mode = argc >= 3 ? argv[2] : "";
    const bool loop = mode == "loop" && argc <= 4;
    if (!loop && !((mode == "old" || mode == "new") && argc == 3)) {
        std::fprintf(stderr, "usage: saver FOLDER old|new|loop [READY]\n");
        return 2;
    }
    kestro::Saver saver(argv[1]);
    if (!loop) return saver.SaveAll(mode == "new") ? 0 : 1;
    if (argc == 4 && !PlatformFileSystem().Append(argv[3], "")) return 3;
    for (bool fresh = true;; fresh = !fresh) {
        if (!saver.SaveAll(fresh)) return 1;
    }
}
