// The start-up sequence against fakes: each refusal, the command line's NOSPLASH, the mail-slot
// numbering, the first-run tip, local data and the options read at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/settings.h"
#include "fixtures/server_rig.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_mail_slot.h"
#include "shell/startup_sequence.h"

namespace kestro {
namespace {

// The program folder every rig's registry and files point at.
const std::string kDir = "C:\\Kestro";

// Answers every request with a default-constructed HttpResult, whatever is asked.
class OfflineClient : public HttpClient {
public:
    HttpResult Get(const HttpGet&, const std::function<bool()>&) override { return {}; }
};

// Records each start-up UI call as a line in steps, so tests can compare the exact sequence.
class ScriptedStartUpUi : public StartUpUi {
public:
    std::vector<std::string> steps;
    IdentityClass* identity = nullptr;
    bool openAccount = true;
    // 1 lets the internet access test pass; 0 makes it fail, which leaves the installed version
    // unchanged.
    int accessTestResult = 1;
    void ShowWaitingWindow(const std::string& text) override { steps.push_back("wait: " + text); }
    void CloseWaitingWindow() override {}
    bool OpenAccount() override {
        steps.push_back("open account");
        // COID 777 marks an account opened during start-up; it appears only when opening succeeds
        // and an identity is linked.
        if (openAccount && identity) identity->COID = 777;
        return openAccount;
    }
    int RunInternetAccessTest() override {
        steps.push_back("access test");
        return accessTestResult;
    }
    void ShowSplash(const std::string& product, const std::string& version) override {
        steps.push_back("splash: " + product + version);
    }
};

// Records whether the hot key was loaded and Ctrl+F12 suppressed; keyCode is what
// ActivationKeyCode reports.
class FakeHotKeys : public StartUpHotKeys {
public:
    int keyCode = 83;
    bool loaded = false, suppressed = false;
    void LoadAndSetHotKey() override { loaded = true; }
    void SuppressCtrlF12() override { suppressed = true; }
    int ActivationKeyCode() const override { return keyCode; }
};

// first decides whether the single-instance claim succeeds; os is the version reported to
// start-up.
class FakeProcess : public ProcessHost {
public:
    bool first = true;
    OsVersion os;
    std::vector<std::string> ran;
    std::function<void()> installer;
    bool ClaimSingleInstance() override { return first; }
    OsVersion Version() override { return os; }
    // Logs the program, runs the installer callback if one is set, and reports success only when a
    // callback is set.
    bool RunAndWait(const std::string& program) override {
        ran.push_back(program);
        if (installer) installer();
        return static_cast<bool>(installer);
    }
    std::string ExecutableName() override { return "KestroLookup30100"; }
};

// Create succeeds only when installed is true; DataProblem reports "no path" until LMSetDataPath
// is called, then whatever problem holds, which is empty by default.
class FakeLocalData : public LocalData {
public:
    bool installed = true;
    std::string path;
    std::string problem;  // what DataProblem says once a path is set
    bool Create() override { return installed; }
    void LMSetDataPath(const std::string& folder) override { path = folder; }
    std::string DataProblem() const override { return path.empty() ? "no path" : problem; }
};

// Wires every fake into a Session and a StartUpContext. Members are built in declaration order, so
// session and context must stay below the members they are built from.
struct StartUpRig {
    ProgramState state;
    FakeFileSystem files;
    FakeRegistry registry;
    FakeClock clock;
    FakeSystemInfo system;
    OfflineClient http;
    testing::ScriptedUi messages;
    Session session{state, {files, registry, clock, system, http, messages}};
    ScriptedStartUpUi ui;
    FakeHotKeys hotKeys;
    FakeProcess process;
    FakeMailSlot slots;
    FakeLocalData localData;
    StartUpContext context{session, ui, messages, hotKeys, process, slots, localData, "C:\\Exe"};
    MainWindowSetup window;

    // An installation for the user who runs it (PATH in the user's key): every file in its folder.
    StartUpRig() {
        // Links the scripted UI to the session's identity so OpenAccount can set its COID.
        ui.identity = &session.identity;
        registry.WriteString(RegRoot::CurrentUser, kQuorvelKey, "PATH", kDir, false);
        // Machine InstVer "2" means the client files count as installed, so no installer runs; the
        // tests that set "1" see the installer.
        registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "InstVer", "2", false);
        files.Put(kDir + "\\License.xml", "<data><COID>51234</COID><CO_Domain_ID>1</CO_Domain_ID></data>");
        files.Put(kDir + "\\Definitions.xml", "<DefinitionsVersion>1.5</DefinitionsVersion>");
        // The installed version matches the running one, so neither an account opening nor an
        // access test follows.
        SaveSetting(registry, "Installed", "Ver", "3.1.0");
    }
    // Defaults to NOSPLASH so most tests see no splash step.
    StartUpOutcome Run(const std::string& commandLine = "NOSPLASH") {
        return RunStartUp(context, commandLine, window);
    }
    // Reads from the "Installed" section, giving "(none)" when the value is absent.
    std::string Setting(const std::string& name) { return GetSetting(registry, "Installed", name, "(none)"); }
    // Gives the text of each message shown, in order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& m : messages.messages) out.push_back(m.text);
        return out;
    }
};

TEST(StartUp, AnInstalledAccountEndsResidentWithTheWindowSetUp) {
    StartUpRig rig;
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(rig.state.InstallPath, kDir);
    EXPECT_EQ(rig.state.ProgramTitle, "Kestro PostCode Lookup Service");
    EXPECT_EQ(rig.session.identity.COID, 51234);
    EXPECT_TRUE(rig.hotKeys.loaded);
    EXPECT_TRUE(rig.window.loaded);
    EXPECT_EQ(rig.window.caption, "Startup");
    EXPECT_EQ(rig.window.findButtonTip, "Search for PostCode");
    EXPECT_EQ(rig.window.findBoxTip,
              "Enter post code or words in address, and optionally enter house NO/Name e.g. 'SW1A 1AA,8' for NO 8");
    EXPECT_EQ(rig.Setting("PATH"), kDir);
    // With the default fake session and no slot taken, the first number is 1; the same name is
    // both stored under Mail and opened.
    EXPECT_EQ(rig.Setting("Mail"), "\\\\.\\mailslot\\rurezuze\\slot-session1-1");
    EXPECT_EQ(rig.slots.open, "\\\\.\\mailslot\\rurezuze\\slot-session1-1");
    EXPECT_TRUE(rig.ui.steps.empty());  // no waiting window, no splash, no access test
    EXPECT_EQ(rig.session.definitions.DefinitionsVersion, 1.5);
}

TEST(StartUp, TheCommandLineDecidesSplashAndTheStoredPath) {
    const struct {
        const char* name;
        const char* commandLine;
        bool splash;
        bool pathStored;
    } cases[] = {
        {"exactly NOSPLASH: no splash, path stored", "NOSPLASH", false, true},
        {"other text before NOSPLASH: no splash, no path", "/min NOSPLASH", false, false},
        {"empty: splash and path", "", true, true},
        {"other text: splash, no path", "/min", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartUpRig rig;
        ASSERT_EQ(rig.Run(c.commandLine), StartUpOutcome::Resident);
        // The path is stored only for exactly "NOSPLASH" or an empty line; any other text stores
        // nothing.
        EXPECT_EQ(rig.Setting("PATH"), c.pathStored ? kDir : "(none)");
        // The scripted UI joins product and version with nothing between them.
        const std::vector<std::string> splash{"splash: Zoredav Aruraver Ideroz  V3.01.00"};
        EXPECT_EQ(rig.ui.steps, c.splash ? splash : std::vector<std::string>{});
    }
}

TEST(StartUp, MailSlotTakesTheFirstFreeNumberWithinABound) {
    StartUpRig rig;
    // Number 1 is taken in this session, so start-up moves on to number 2.
    rig.slots.taken = {MailSlotName(1, 1)};
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(rig.Setting("Mail"), "\\\\.\\mailslot\\rurezuze\\slot-session1-2");

    StartUpRig full;
    // Once every number up to kMailSlotAttempts is taken, nothing is stored under Mail and a
    // message is shown, yet start-up still ends Resident.
    for (int n = 1; n <= kMailSlotAttempts; ++n) full.slots.taken.insert(MailSlotName(1, n));
    ASSERT_EQ(full.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(full.Setting("Mail"), "(none)");
    const auto shown = full.Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Kestro PostCode Lookup Service cound not create Server mail box!"),
              shown.end());
}

// Mail-slot names are the machine's: the program of each user signed in at once names its slot after
// its own logon session, and the slots of another session are no concern of its numbering.
TEST(StartUp, MailSlotIsNamedAfterTheLogonSession) {
    StartUpRig rig;
    rig.system.session = 3;
    // Slots of sessions 1 and 2 are taken, but only this session's names count, so session 3 still
    // gets number 1.
    rig.slots.taken = {MailSlotName(1, 1), MailSlotName(2, 1)};
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(rig.slots.open, "\\\\.\\mailslot\\rurezuze\\slot-session3-1");
    EXPECT_EQ(rig.Setting("Mail"), "\\\\.\\mailslot\\rurezuze\\slot-session3-1");
}

TEST(StartUp, FirstRunTipIsShownOncePerInstallation) {
    StartUpRig rig;
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    ASSERT_EQ(rig.Shown().size(), 1u);
    EXPECT_EQ(rig.Shown()[0], "Tip : Use Postcode 'ZZ99' to return test data, for testing and demonstration "
                              "purposes, without using credits!");
    // The tip writes ShownSplash.flg with a CR LF line; since that file now has bytes, the second
    // run shows nothing.
    EXPECT_EQ(rig.files.Get(kDir + "\\ShownSplash.flg"), "Initial tip shown\r\n");
    rig.messages.messages.clear();
    rig.process.first = true;
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_TRUE(rig.Shown().empty());

    StartUpRig us;
    // Domain ID 2 changes the tip's wording from Postcode to Zip code.
    us.files.Put(kDir + "\\License.xml", "<data><COID>5</COID><CO_Domain_ID>2</CO_Domain_ID></data>");
    ASSERT_EQ(us.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(us.Shown()[0].substr(0, 25), "Tip : Use Zip code 'ZZ99'");
}

// Each refusal ends start-up, shows exactly its messages in order, and never loads the window.
TEST(StartUp, RefusalsEndTheProgramWithTheirMessages) {
    const struct {
        const char* name;
        std::function<void(StartUpRig&)> arrange;
        std::vector<std::string> shown;
    } cases[] = {
        {"second copy: silently", [](StartUpRig& r) { r.process.first = false; }, {}},
        {"Windows 98", [](StartUpRig& r) { r.process.os = {1, 4, 10}; },
         {"This program will not run on Windows 95, ME or 98!\r\n\r\nWe only support Windows 2000,XP and Vista!"}},
        {"client files not installed",
         [](StartUpRig& r) { r.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "InstVer", "1", false); },
         {"Could not install required components!  You will need Administrator rights to install "
          "'C:\\Kestro\\ClientInstall.exe'",
          "This program will terminate until 'C:\\Kestro\\ClientInstall.exe' has been run and completed for this "
          "user."}},
        {"local data whose files can't be read",
         [](StartUpRig& r) {
             // PAF_FULL.dat turns on local mode. Manager.exe is absent here, yet the data problem
             // is reported, so the component and data checks come before the Manager.exe check.
             // The problem text is quoted inside the message.
             r.files.Put(kDir + "\\PAF_FULL.dat", "x");
             r.localData.problem = "C:\\Kestro\\PAF_FULL.dat is damaged: its checksum does not match.";
         },
         {"To use this program in local mode then the address data files must be in place and undamaged.   "
          "C:\\Kestro\\PAF_FULL.dat is damaged: its checksum does not match.   Run 'Manager.exe verify' in the "
          "program folder to check them, or contact us for a new copy.    Kestro Postcode will not work until they "
          "are"}},
        {"local data without its component",
         [](StartUpRig& r) {
             // A component that cannot be created gives fixed wording in place of a data problem.
             r.files.Put(kDir + "\\PAF_FULL.dat", "x");
             r.localData.installed = false;
         },
         {"To use this program in local mode then the address data files must be in place and undamaged.   "
          "The local address-data component could not be created.   Run 'Manager.exe verify' in the program "
          "folder to check them, or contact us for a new copy.    Kestro Postcode will not work until they are"}},
        {"local data without Manager.exe", [](StartUpRig& r) { r.files.Put(kDir + "\\PAF_FULL.dat", "x"); },
         {"File C:\\Kestro\\Manager.exe is missing!   Please put file in place..."}},
        {"no account and none opened",
         [](StartUpRig& r) {
             // With no License.xml the account is offered; declining it ends start-up with no
             // message.
             r.files.Remove(kDir + "\\License.xml");
             r.ui.openAccount = false;
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartUpRig rig;
        c.arrange(rig);
        EXPECT_EQ(rig.Run(), StartUpOutcome::Ended);
        EXPECT_EQ(rig.Shown(), c.shown);
        EXPECT_FALSE(rig.window.loaded);
    }
    StartUpRig second;
    second.process.first = false;
    EXPECT_EQ(second.Run(), StartUpOutcome::Ended);
    // A second copy ends before any hot-key work.
    EXPECT_FALSE(second.hotKeys.loaded);  // a second copy never registers (and never reports) hot keys
}

TEST(StartUp, SecondCopyLogsItsEndWhenTheStopWatchIsOn) {
    StartUpRig rig;
    // A one-byte StopwatchON.flg makes even a second copy write its end to StopWatch1.log.
    rig.files.Put(kDir + "\\StopwatchON.flg", "1");
    rig.process.first = false;
    EXPECT_EQ(rig.Run(), StartUpOutcome::Ended);
    EXPECT_NE(rig.files.Get(kDir + "\\StopWatch1.log").find("END cause already intstance"), std::string::npos);
}

TEST(StartUp, InstallerRunsWhenTheClientFilesAreMissing) {
    StartUpRig rig;
    rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "InstVer", "1", false);
    // The installer callback raises InstVer to "2", as a finished install would, so start-up goes
    // on to Resident.
    rig.process.installer = [&] {
        rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "InstVer", "2", false);
    };
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(rig.process.ran, std::vector<std::string>{"C:\\Kestro\\ClientInstall.EXE"});
    // The waiting window is the first UI step, shown before the installer runs.
    EXPECT_EQ(rig.ui.steps.front(), "wait: Installing Client files...Please wait...");
}

TEST(StartUp, AnInstallationForOneUserNeedsNoMachineValues) {
    StartUpRig rig;
    // A fresh registry holding only user values: the user's InstVer "2" is enough, and no machine
    // value is needed.
    rig.registry = FakeRegistry();
    rig.registry.WriteString(RegRoot::CurrentUser, kQuorvelKey, "PATH", kDir, false);
    rig.registry.WriteString(RegRoot::CurrentUser, kQuorvelKey, "InstVer", "2", false);
    SaveSetting(rig.registry, "Installed", "Ver", "3.1.0");
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_TRUE(rig.process.ran.empty());  // no client installer
    EXPECT_EQ(rig.state.InstallPath, kDir);
}

TEST(StartUp, NewInstallationOpensAnAccountAndTestsTheInternet) {
    StartUpRig rig;
    rig.files.Remove(kDir + "\\License.xml");
    // PATH only in the machine's key, no License.xml, and an older installed version.
    rig.registry = FakeRegistry();
    rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "PATH", kDir, false);
    rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "InstVer", "2", false);
    SaveSetting(rig.registry, "Installed", "Ver", "3.0.9");  // an earlier version was installed
    // Set to fail, but never asked: opening the account stores the version first.
    rig.ui.accessTestResult = 0;
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(rig.ui.steps, (std::vector<std::string>{"wait: Finishing installation...Please wait...",
                                                        "open account"}));
    EXPECT_EQ(rig.session.identity.COID, 777);
    // Opening the account stores the running version, so no access test follows.
    EXPECT_EQ(rig.Setting("Ver"), "3.1.0");

    // An upgrade that keeps its License.xml runs only the access test.
    StartUpRig upgraded;
    SaveSetting(upgraded.registry, "Installed", "Ver", "3.0.9");
    upgraded.ui.accessTestResult = 0;
    ASSERT_EQ(upgraded.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(upgraded.ui.steps, std::vector<std::string>{"access test"});
    EXPECT_EQ(upgraded.Setting("Ver"), "3.0.9");  // failed: asked again at the next start
    upgraded.ui.accessTestResult = 1;
    // ClaimSingleInstance just returns first, so the second Run claims again.
    upgraded.process.first = true;
    ASSERT_EQ(upgraded.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(upgraded.Setting("Ver"), "3.1.0");
}

TEST(StartUp, UnwritableFolderEndsTheProgram) {
    StartUpRig rig;
    rig.files.FailWrites(true);
    // The scripted answer to the single question is no, which ends start-up.
    rig.messages.answer = false;
    EXPECT_EQ(rig.Run(), StartUpOutcome::Ended);
    ASSERT_EQ(rig.messages.questions.size(), 1u);
    EXPECT_NE(rig.messages.questions[0].find("cannot write to its folder 'C:\\Kestro'"), std::string::npos);
}

// Both data files and Manager.exe are present, so local mode passes every check.
TEST(StartUp, LocalDataModeUsesTheLocalComponentAndPassword) {
    StartUpRig rig;
    rig.files.Put(kDir + "\\PAF_FULL.dat", "x");
    rig.files.Put(kDir + "\\PAF_THOURGHFARE.dat", "x");
    rig.files.Put(kDir + "\\Manager.exe", "MZ");
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_TRUE(rig.state.LocalFullData);
    EXPECT_TRUE(rig.state.LocalThoroughfareData);
    EXPECT_TRUE(rig.state.LocalDataMode);
    // The local component gets the program folder as its data path.
    EXPECT_EQ(rig.localData.path, kDir);
    // Local mode sets the identity's password; the domain stays 1 from License.xml.
    EXPECT_EQ(rig.session.identity.CO_Password, "JhfmuQssz");
    EXPECT_EQ(rig.session.identity.CO_Domain_ID, 1);
    EXPECT_TRUE(rig.window.localDataLabelVisible);
    EXPECT_TRUE(rig.window.thoroughfareButtonHidden);
    EXPECT_TRUE(rig.Shown().empty());  // no first-run tip in local-data mode
}

TEST(StartUp, OptionsReadAtTheEnd) {
    StartUpRig rig;
    // A machine Throughfare value of "True" checks the thoroughfare option and hides its button.
    rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "Throughfare", "True", false);
    rig.files.Put(kDir + "\\SuppressCtrlF12.flg", "1");
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_TRUE(rig.window.thoroughfareChecked);
    EXPECT_TRUE(rig.window.thoroughfareButtonHidden);
    // Start-up with the SuppressCtrlF12 flag and key code 83 suppresses Ctrl+F12 and writes
    // NoMobilityCenter "1" under the user's policies.
    EXPECT_TRUE(rig.hotKeys.suppressed);
    EXPECT_EQ(ReadRegValue(rig.registry, RegRoot::CurrentUser,
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\MobilityCenter",
                           "NoMobilityCenter", ""),
              "1");

    StartUpRig other;
    // Key code 123 and no flag: nothing is suppressed and no policy value is written.
    other.hotKeys.keyCode = 123;
    ASSERT_EQ(other.Run(), StartUpOutcome::Resident);
    EXPECT_FALSE(other.window.thoroughfareChecked);
    EXPECT_FALSE(other.hotKeys.suppressed);
    EXPECT_EQ(ReadRegValue(other.registry, RegRoot::CurrentUser,
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\MobilityCenter",
                           "NoMobilityCenter", ""),
              "");
}

// An installation for every user: PATH in the machine's key only. The administrator placed the
// account and the definitions in the program folder; whatever else lies there may have been put
// there by any user while earlier versions let every user change the folder.
const std::string kUserFolder = "C:\\Users\\jsmith\\AppData\\Local\\Kestro Postcode Lookup";
// A definitions line and a hot-key file any user could have placed in the program folder.
const std::string kPlantedDefinition =
    "<ID>0</ID><Desc>Planted</Desc><WindowDef>A</WindowDef><def>^{ESC}cmd~</def>\r\n";
const std::string kPlantedHotKey = "<data><KeyCtrl>True</KeyCtrl><KeyMain>81</KeyMain></data>";

// Removes the user's PATH so only the machine's key points at kDir, and plants user files,
// including a tip marker, in the program folder.
struct ForEveryoneRig : StartUpRig {
    ForEveryoneRig() {
        registry.DeleteValue(RegRoot::CurrentUser, kQuorvelKey, "PATH");
        registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "PATH", kDir, false);
        files.Put(kDir + "\\UserDefinitions.xml", kPlantedDefinition);
        files.Put(kDir + "\\HotKey.xml", kPlantedHotKey);
        files.Put(kDir + "\\ShownSplash.flg", "Initial tip shown");
    }
    std::set<std::string> ProgramFolderFiles() const {
        std::set<std::string> names;
        for (const auto& [path, bytes] : files.All()) {
            // Keeps store keys that start with the program folder, compared in the form
            // FakeFileSystem::Key gives.
            if (path.rfind(FakeFileSystem::Key(kDir + "\\"), 0) == 0) names.insert(path);
        }
        return names;
    }
    // The description of definition slot 0, which shows whether planted definitions were read.
    std::string FirstUserSlot() const { return session.definitions.GetDecription(0); }
};

TEST(StartUpForEveryone, WritesInTheUsersFolderAndReadsOnlyTheAdministratorsDefaultsFromTheProgramFolder) {
    // The program folder still lets every user change it (an upgrade whose reset of the rights failed,
    // or a system without them).
    ForEveryoneRig rig;
    // A snapshot of the program folder, to show later that nothing there was added or changed.
    const std::set<std::string> before = rig.ProgramFolderFiles();
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(rig.state.InstallPath, kDir);
    EXPECT_EQ(rig.state.UserDataPath, kUserFolder);
    EXPECT_TRUE(rig.files.HasFolder(kUserFolder));
    // The administrator's account and definitions, from the program folder.
    EXPECT_EQ(rig.session.identity.COID, 51234);
    EXPECT_EQ(rig.session.definitions.DefinitionsVersion, 1.5);
    // Nothing a user may have put there: neither read nor copied.
    EXPECT_EQ(rig.FirstUserSlot(), "User Defined 1");
    EXPECT_FALSE(rig.files.Exists(kUserFolder + "\\UserDefinitions.xml"));
    EXPECT_FALSE(rig.files.Exists(kUserFolder + "\\HotKey.xml"));
    // The tip is this user's: shown, and marked in the user's folder.
    ASSERT_EQ(rig.Shown().size(), 1u);
    EXPECT_EQ(rig.files.Get(kUserFolder + "\\ShownSplash.flg"), "Initial tip shown\r\n");
    // The activity log records that program-folder files were left unread.
    EXPECT_NE(rig.files.Get(kUserFolder + "\\Activity1.log").find("left unread"), std::string::npos);
    // What the program writes from now on goes to the user's folder too.
    rig.session.identity.CO_e_mail_address = "jsmith@example.com";
    ASSERT_TRUE(rig.session.identity.Save());
    EXPECT_NE(rig.files.Get(kUserFolder + "\\License.xml").find("jsmith@example.com"), std::string::npos);
    ASSERT_TRUE(rig.session.definitions.SaveDefinitions(0, "Mine", "NOTEPAD", "~"));
    ASSERT_TRUE(rig.session.definitions.SaveUserDefined());
    EXPECT_NE(rig.files.Get(kUserFolder + "\\UserDefinitions.xml").find("Mine"), std::string::npos);
    // After saving the account and definitions, the program folder's file set is unchanged.
    EXPECT_EQ(rig.ProgramFolderFiles(), before);
    // Read again, the user's own account goes before the administrator's.
    rig.session.identity.CO_e_mail_address.clear();
    // On reloading, the user's License.xml comes before the administrator's, so the saved address
    // returns.
    ASSERT_TRUE(rig.session.identity.load());
    EXPECT_EQ(rig.session.identity.CO_e_mail_address, "jsmith@example.com");
}

TEST(StartUpForEveryone, UserFilesOfAnEarlierVersionMoveOnceFromAProgramFolderOnlyAdministratorsChange) {
    ForEveryoneRig rig;
    // Only administrators can change this program folder, so its user files are moved into the new
    // user folder.
    rig.files.MakeFolderReadOnly(kDir);
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_EQ(rig.FirstUserSlot(), "Planted");
    EXPECT_EQ(rig.files.Get(kUserFolder + "\\UserDefinitions.xml"), kPlantedDefinition);
    EXPECT_EQ(rig.files.Get(kUserFolder + "\\HotKey.xml"), kPlantedHotKey);
    EXPECT_TRUE(rig.Shown().empty());  // the tip was shown before the move
    // The account is not copied and is still read from the program folder.
    EXPECT_FALSE(rig.files.Exists(kUserFolder + "\\License.xml"));  // read from the program folder instead
    EXPECT_EQ(rig.session.identity.COID, 51234);

    // Only into a new folder: a file the user has removed since is not brought back.
    rig.files.Remove(kUserFolder + "\\HotKey.xml");
    rig.files.Remove(kUserFolder + "\\UserDefinitions.xml");
    rig.process.first = true;
    // The user folder now exists, so the second run copies nothing and removed files stay removed.
    ASSERT_EQ(rig.Run(), StartUpOutcome::Resident);
    EXPECT_FALSE(rig.files.Exists(kUserFolder + "\\HotKey.xml"));
    EXPECT_FALSE(rig.files.Exists(kUserFolder + "\\UserDefinitions.xml"));
}

}  // namespace
}  // namespace kestro
