#include "shell/startup_sequence.h"

#include "common/definitions_file.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/numbers.h"
#include "common/settings.h"
#include "common/user_files.h"
#include "common/version.h"
#include "platform/virtual_keys.h"
#include "server/charge_option.h"
#include "shell/command_channel.h"
#include "shell/startup.h"
#include "shell/thoroughfare_option.h"

namespace kestro {

namespace {

const char kProductName[] = "Zoredav Aruraver Ideroz";
const char kFirstTitle[] = "Desktop Kestro Postcode Lookup";
const char kInstalledSection[] = "Installed";
const char kNoSplash[] = "NOSPLASH";
const char kDefaultLocalModePassword[] = "JhfmuQssz";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void Step(Session& s, const std::string& text) { s.state.CurrentStep = text; }

std::string InstVer(Registry& registry) { return InstallationValue(registry, "InstVer"); }

}  // namespace

std::string SplashVersionText(const std::string& executableName) {
    if (executableName.size() < 5) return "  V";
    const std::string digits = executableName.substr(executableName.size() - 5);
    return "  V" + digits.substr(0, 1) + "." + digits.substr(1, 2) + "." + digits.substr(3, 2);
}

std::string MailSlotName(unsigned session, int n) {
    return "\\\\.\\mailslot\\rurezuze\\slot-session" + std::to_string(session) + "-" + std::to_string(n);
}

std::string LocalDataRefusal(const std::string& problem) {
    return "To use this program in local mode then the address data files must be in place and undamaged.   " +
           problem +
           "   Run 'Manager.exe verify' in the program folder to check them, or contact us for a new copy.    "
           "Kestro Postcode will not work until they are";
}

std::string LocalModePassword(Registry& registry) {
    return ReadRegValue(registry, RegRoot::LocalMachine, kQuorvelKey, "LocalModePassword",
                        kDefaultLocalModePassword);
}

bool TestDirectoryRights(Session& session, ServerUi& messages) {
    // The folder the program writes in: the program folder of an installation for one user, the
    // user's own data folder in one for every user.
    const std::string folder = UserFolder(session.state);
    if (FolderWritable(session.services.files, folder)) return true;
    WriteErrorLog(session.services, "Cannot write to the program folder", folder);
    const std::string question = "This program cannot write to its folder '" + folder +
                                 "'.  Every user of it needs the right to change files there." + "\r\n\r\n" +
                                 "Do you want to read the help page on directory rights?";
    if (messages.AskYesNo(question, session.state.ProgramTitle)) session.talk.GotoStaticPage("dirRights", true);
    return false;
}

void LoadMainWindow(const Session& session, MainWindowSetup& window) {
    const bool us = session.identity.CO_Domain_ID == 2;
    window.findBoxTip = std::string("Enter post code or words in address, and optionally enter house NO/Name") +
                        (us ? " e.g. '10001,8'" : " e.g. 'SW1A 1AA,8'") + " for NO 8";
    window.findButtonTip = "Search for PostCode";
    window.buyButtonTip = "Buy more Postcode Lookups via credit card";
    window.resultsTip = "Double click to select address";
    window.creditMenusHidden = session.identity.CustomerChargeOption == kResellerChargeOption;
}

StartUpOutcome RunStartUp(StartUpContext& c, const std::string& commandLine, MainWindowSetup& window) {
    Session& s = c.session;
    ProgramState& state = s.state;
    Services& services = s.services;
    FileSystem& files = services.files;
    Registry& registry = services.registry;
    ServerUi& messages = c.messages;

    // 1. The shared objects exist (the session); their first values.
    Step(s, "main (Initialising) : 0 ");
    s.programIdentity.ProductName = kProductName;
    state.ProgramTitle = kFirstTitle;

    // 2. The installed folder, and the folder of what the program writes for its user.
    const InstallPathResult install = ReadInstallPath(registry, c.executableFolder);
    state.InstallPath = install.path;
    SettleUserFolder(services, install.forEveryone);

    // 3. The marker files.
    ReadMarkerFlags(state, files);
    if (!install.fromRegistry) {
        WriteErrorLog(services, "Cannot read the installed folder from the registry, using " + install.path);
    }

    // 4. A new installation waits for its account; a local-data one needs its components and files.
    if (!state.LocalDataMode) {
        if (!FileExists(files, s.identity.LicensePath())) {
            c.ui.ShowWaitingWindow("Finishing installation...Please wait...");
        }
    } else {
        // Our component needs no database drivers, so instead of asking for the data-access
        // components' version this asks it whether the data files themselves can be read (they
        // open, their header and checksum hold), and refuses in the same form when they can't.
        std::string problem = "The local address-data component could not be created.";
        if (c.localData.Create()) {
            c.localData.LMSetDataPath(state.InstallPath);
            problem = c.localData.DataProblem();
        } else {
            WriteErrorLog(services, problem);
        }
        if (!problem.empty()) {
            messages.ShowMessage(LocalDataRefusal(problem), MessageIcon::Critical, "Kestro postcode");
            return StartUpOutcome::Ended;
        }
        for (const std::string& path : {DefinitionsReadPath(files, state), PathIn(state.InstallPath, "Manager.exe")}) {
            if (!FileExists(files, path)) {
                messages.ShowMessage("File " + path + " is missing!   Please put file in place...",
                                     MessageIcon::Critical, state.ProgramTitle);
                return StartUpOutcome::Ended;
            }
        }
    }

    // 5. Server addresses (the hot keys follow the single-copy test below).
    s.UseDeploymentAddresses();

    // 6. The stop-watch marker.
    state.StopwatchOn = MarkerSet(files, state, kStopwatchFlag);

    // 7. One copy only.
    if (!c.process.ClaimSingleInstance()) {
        if (state.StopwatchOn) WriteLog(services, "StopWatch", "END cause already intstance");
        return StartUpOutcome::Ended;
    }
    // The hot keys of step 5, registered only once this copy knows it is the only one: a second copy
    // finds every combination taken by the first and would tell the user so before it ends.
    c.hotKeys.LoadAndSetHotKey();

    // 8. Windows version.
    const OsVersion os = c.process.Version();
    if (os.platformId == 1) {
        messages.ShowMessage("This program will not run on Windows 95, ME or 98!\r\n\r\nWe only support Windows "
                             "2000,XP and Vista!",
                             MessageIcon::Critical, state.ProgramTitle);
        return StartUpOutcome::Ended;
    }
    state.VistaFlag = os.major == 6;

    // 9. The client components.
    Step(s, "main (Initialising) : 1 ");
    if (InstVer(registry) != "2") {
        c.ui.ShowWaitingWindow("Installing Client files...Please wait...");
        const std::string installer = PathIn(state.InstallPath, "ClientInstall.EXE");
        if (!c.process.RunAndWait(installer)) WriteErrorLog(services, "Cannot run " + installer);
        if (InstVer(registry) != "2") {
            c.ui.CloseWaitingWindow();
            const std::string exe = state.InstallPath + "\\ClientInstall.exe'";
            messages.ShowMessage("Could not install required components!  You will need Administrator rights to "
                                 "install '" + exe,
                                 MessageIcon::Critical, state.ProgramTitle);
            messages.ShowMessage("This program will terminate until '" + exe +
                                     " has been run and completed for this user.",
                                 MessageIcon::Critical, state.ProgramTitle);
            return StartUpOutcome::Ended;
        }
    }

    // 10. The account.
    Step(s, "main (Initialising) : 2 Load Identity " + s.identity.LicensePath());
    if (!state.LocalDataMode) {
        bool loaded = s.identity.load();
        while (!loaded || s.identity.COID == 0) {
            Step(s, "main (Initialising) : 3 Test network rights");
            if (!TestDirectoryRights(s, messages)) return StartUpOutcome::Ended;
            Step(s, "main (Initialising) : 4 Opening an account");
            WriteLog(services, "Activity", "Opening an Account");
            c.ui.CloseWaitingWindow();
            if (!c.ui.OpenAccount()) return StartUpOutcome::Ended;
            SaveSetting(registry, kInstalledSection, "Ver", ProgramVersionDotted(state.Version));
            loaded = true;
        }
        Step(s, "main (Initialising) : 10 Load Program Identity " + UserFilePath(state, kProgramIdentityFile));
        state.ProgramTitle = s.programIdentity.load(true);
    } else {
        s.identity.CO_Domain_ID = 1;
        s.identity.CO_COUNTRY = "UK";
        state.ProgramTitle = s.programIdentity.load(true);
        window.localDataLabelVisible = true;
    }

    // 11. The waiting window closes; the folder must be writable.
    c.ui.CloseWaitingWindow();
    if (!TestDirectoryRights(s, messages)) return StartUpOutcome::Ended;

    // 12. The interface definitions.
    Step(s, "main (Initialising) : 11 Load Identity " + s.identity.LicensePath());
    s.LoadDefinitions();
    c.ui.CloseWaitingWindow();

    // 13. The installed folder for other software.
    Step(s, "main (Initialising) : 30 Writeing installed PATH to registry for other software to use");
    if (commandLine.empty() || commandLine == kNoSplash) {
        SaveSetting(registry, kInstalledSection, "PATH", state.InstallPath);
    }

    // 14. After an installation or upgrade: the internet access test.
    const std::string running = ProgramVersionDotted(state.Version);
    if (!state.LocalDataMode) {
        if (GetSetting(registry, kInstalledSection, "Ver", "") != running) {
            if (c.ui.RunInternetAccessTest() == 1) SaveSetting(registry, kInstalledSection, "Ver", running);
        }
        window.updateListMenuHidden = true;
    } else {
        s.identity.CO_Password = LocalModePassword(registry);
    }

    // 15. The splash window.
    if (!Contains(commandLine, kNoSplash)) {
        Step(s, "main (Initialising) : 40 Cosmetic stuff");
        c.ui.ShowSplash(s.programIdentity.ProductName, SplashVersionText(c.process.ExecutableName()));
    }

    // 16. The main window's first use loads it.
    window.loaded = true;
    LoadMainWindow(s, window);
    window.caption = "Startup";
    window.upgradeMenuHidden = true;
    window.videoMenuHidden = true;

    // 17. The command mail slot: the first free number, within a bound.
    Step(s, "main (Initialising) : 50 Creating mail slot");
    std::string slotName;
    const unsigned sessionId = services.system.SessionId();
    for (int n = 1; n <= kMailSlotAttempts && slotName.empty(); ++n) {
        if (c.mailSlot.Create(MailSlotName(sessionId, n))) slotName = MailSlotName(sessionId, n);
    }
    if (slotName.empty()) {
        messages.ShowMessage(state.ProgramTitle + " cound not create Server mail box!", MessageIcon::Critical,
                             state.ProgramTitle);
        WriteErrorLog(services, "No free mail slot name", MailSlotName(sessionId, kMailSlotAttempts));
    } else {
        Step(s, "main (Initialising) : 52 Saving mail slot name for the client program of bespoke links");
        SaveSetting(registry, kMailSlotSettingSection, kMailSlotSettingKey, slotName);
    }

    // 18. The first-run tip.
    if (!state.LocalDataMode && !FileExists(files, UserFilePath(state, kShownSplashFlag))) {
        const bool postcode = s.identity.CO_Domain_ID == 1 || s.identity.CO_Domain_ID == 3;
        messages.ShowMessage(std::string("Tip : Use ") + (postcode ? "Postcode" : "Zip code") +
                                 " 'ZZ99' to return test data, for testing and demonstration purposes, "
                                 "without using credits!",
                             MessageIcon::Information, state.ProgramTitle);
        WriteTextFile(files, UserFilePath(state, kShownSplashFlag), "Initial tip shown");
    }

    // 19. Plain Ctrl+F12 taken away on request.
    if (MarkerSet(files, state, kSuppressCtrlF12Flag)) c.hotKeys.SuppressCtrlF12();

    // 20. The thoroughfare option.
    window.thoroughfareChecked = ReadThoroughfareOption(registry);
    window.thoroughfareButtonHidden = window.thoroughfareChecked || state.LocalDataMode;

    // 21. Windows key + S opens the mobility centre on some laptops: switch it off for this user.
    if (c.hotKeys.ActivationKeyCode() == kVkS) {
        Step(s, "KillMobilityCentre");
        WriteRegNumber(registry, RegRoot::CurrentUser,
                       "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\MobilityCenter", "NoMobilityCenter", 1);
    }

    // 22. Resident.
    return StartUpOutcome::Resident;
}

}  // namespace kestro
