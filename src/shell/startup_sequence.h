#pragma once
// The start-up sequence of the resident program: from the shared objects to the hidden lookup window.
// Every step writes its text into CurrentStep first, so that an error is logged with the step it
// happened in. A failing step is logged and start-up goes on, except where a step ends the program.
#include <string>

#include "platform/local_data.h"
#include "platform/mail_slot.h"
#include "platform/process_host.h"
#include "lookup/session.h"

namespace kestro {

// The windows and dialogs that start-up opens. The program shows them; tests answer with a script.
class StartUpUi {
public:
    virtual ~StartUpUi() = default;
    // The waiting window (shown without waiting, painted at once) and its closing; closing a window
    // that is not shown does nothing.
    virtual void ShowWaitingWindow(const std::string& text) = 0;
    virtual void CloseWaitingWindow() = 0;
    // The account-opening dialog; true when it ended with an account (the identity then holds it).
    virtual bool OpenAccount() = 0;
    // The internet access test window, modal; its result (1: the server answered).
    virtual int RunInternetAccessTest() = 0;
    // The splash window with the product name and version text, modal; it closes itself.
    virtual void ShowSplash(const std::string& productName, const std::string& versionText) = 0;
};

// The hot keys, as start-up sets them up.
class StartUpHotKeys {
public:
    virtual ~StartUpHotKeys() = default;
    // Reads the user's combination and registers the activation keys.
    virtual void LoadAndSetHotKey() = 0;
    // Takes plain Ctrl+F12 away (the Windows key is added to it).
    virtual void SuppressCtrlF12() = 0;
    // The virtual-key code of the user's activation key (83 is the letter S).
    virtual int ActivationKeyCode() const = 0;
};

// How the main window comes out of start-up: what it shows beyond its defaults.
struct MainWindowSetup {
    bool loaded = false;  // the window was first used (and so loaded) in step 16
    std::string caption;
    bool localDataLabelVisible = false;
    bool thoroughfareChecked = false;       // the thoroughfare menu option
    bool thoroughfareButtonHidden = false;  // the button next to it, hidden when it or local data is on
    bool creditMenusHidden = false;         // charge option 2: credits are not bought by card
    bool updateListMenuHidden = false;      // step 14
    bool upgradeMenuHidden = false;         // step 16: the upgrade entry shows only when a search says so
    bool videoMenuHidden = false;           // step 16: shown again only by activation rules
    // The four tooltips of the form load.
    std::string findBoxTip, findButtonTip, buyButtonTip, resultsTip;
};

enum class StartUpOutcome { Resident, Ended };

struct StartUpContext {
    Session& session;
    StartUpUi& ui;
    ServerUi& messages;
    StartUpHotKeys& hotKeys;
    ProcessHost& process;
    MailSlot& mailSlot;
    LocalData& localData;
    std::string executableFolder;  // where the program lies, used when the registry names no folder
};

// The text the splash window shows as the version: "  V" and the last five characters of the
// executable's name split as one, two and two digits ("KestroLookup30100" gives "  V3.01.00").
std::string SplashVersionText(const std::string& executableName);

// The name of command mail slot n of a logon session: "\\.\mailslot\rurezuze\slot", "-session", the
// session's number, "-" and n. Mail-slot names are the machine's, shared by every session: the session
// in the name keeps the slots of users signed in at once apart.
std::string MailSlotName(unsigned session, int n);
inline constexpr int kMailSlotAttempts = 100;

// The message that ends a local-data start-up whose data files can't be searched; problem names the
// file and what is wrong with it.
std::string LocalDataRefusal(const std::string& problem);

// The password sent in local-data mode (a setting, LocalModePassword under SOFTWARE\Quorvel, with the
// product's value by default).
std::string LocalModePassword(Registry& registry);

// Runs the start-up steps with the command line the program was given. Ended: the program must end
// now (a refusal was shown, or the user opened no account); Resident: the hidden main window waits.
StartUpOutcome RunStartUp(StartUpContext& context, const std::string& commandLine, MainWindowSetup& window);

// Whether the program folder can be written (a test file is written and removed). When it can't,
// tells the user and offers the help page on directory rights.
bool TestDirectoryRights(Session& session, ServerUi& messages);

// The form load of the main window: tooltips and the charge-option rule.
void LoadMainWindow(const Session& session, MainWindowSetup& window);

}  // namespace kestro
