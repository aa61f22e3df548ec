/*
 * Settles where the installation and the user's files live at start-up. The install path comes
 * from the current user's registry value, then the machine's, then the executable's folder. The
 * user's data folder is the program folder, or a per-user folder under local application data when
 * the installation is for everyone. The first time that per-user folder is made, earlier versions'
 * user files are copied into it. Marker files then switch the local-data and logging modes.
 * SettleUserFolder and ReadMarkerFlags both read state.InstallPath, so it must be set before
 * either runs.
 */
#include "shell/startup.h"

#include "advsearch/lookup_lists.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/settings.h"
#include "common/user_files.h"
#include "interfacing/interface_defs.h"
#include "server/program_identity.h"
#include "shell/hot_key.h"

namespace kestro {

namespace {
const char kLocalFullDataFile[] = "PAF_FULL.dat";
const char kLocalThoroughfareDataFile[] = "PAF_THOURGHFARE.dat";
const char kRightsTestFile[] = "KestroRightsTest.tmp";

// A registry value of a single space counts as unset, the same as an empty one.
bool Blank(const std::string& value) { return value.empty() || value == " "; }

// The files of the user's own that earlier versions kept in the program folder of every
// installation. The account, Definitions.xml, the clipboard template and the proxy settings are not
// among them: the program folder's copies are read as everyone's defaults while a user has none.
const char* const kUserFilesOfEarlierVersions[] = {
    kUserDefinitionsFileName, kHotKeyFile,        kProgramIdentityFile, kAllUpperCaseFlag,
    kShownSplashFlag,         kLookupListFile,    kLookupVersionFile,   kLookupUpdateFile,
};

void MoveUserFilesFromProgramFolder(Services& services) {
    const ProgramState& state = services.state;
    FileSystem& files = services.files;
    // A program folder this user can write could hold files another user put there, so nothing is
    // copied from it.
    if (FolderWritable(files, state.InstallPath)) {
        WriteActivityLog(services, "User files in the program folder left unread: any user may change it",
                         state.InstallPath);
        return;
    }
    for (const char* name : kUserFilesOfEarlierVersions) {
        const std::string from = PathIn(state.InstallPath, name);
        // Missing files are skipped silently. A failed read or write logs an error and the loop
        // goes on with the next name; the originals stay in the program folder.
        if (!files.Exists(from)) continue;
        const std::optional<std::string> bytes = files.ReadAll(from);
        const std::string to = UserFilePath(state, name);
        if (bytes && files.WriteAtomically(to, *bytes)) {
            WriteActivityLog(services, "Copied from the program folder", from, to);
        } else {
            WriteErrorLog(services, "Cannot copy " + from + " to " + to);
        }
    }
}

}  // namespace

std::string InstallationValue(Registry& registry, const std::string& name) {
    // The current user's value wins. An empty or single-space value falls back to the local
    // machine's, and the result may still be empty.
    std::string value = ReadRegValue(registry, RegRoot::CurrentUser, kQuorvelKey, name, "");
    if (value.empty() || value == " ") value = ReadRegValue(registry, RegRoot::LocalMachine, kQuorvelKey, name, "");
    return value;
}

InstallPathResult ReadInstallPath(Registry& registry, const std::string& exeFolder) {
    const std::string own = ReadRegValue(registry, RegRoot::CurrentUser, kQuorvelKey, "PATH", "");
    // The second member is true whenever a registry value was used, and the third only when it
    // came from the local machine.
    if (!Blank(own)) return {own, true, false};
    const std::string machine = ReadRegValue(registry, RegRoot::LocalMachine, kQuorvelKey, "PATH", "");
    if (!Blank(machine)) return {machine, true, true};
    return {exeFolder, false, false};
}

bool FolderWritable(FileSystem& files, const std::string& folder) {
    const std::string path = PathIn(folder, kRightsTestFile);
    // The folder counts as writable only when both the write and the removal succeed.
    return files.WriteAtomically(path, "Kestro folder rights test") && files.Remove(path);
}

void SettleUserFolder(Services& services, bool forEveryone) {
    ProgramState& state = services.state;
    // By default the user's files share the program folder; only an installation for everyone
    // moves them.
    state.UserDataPath = state.InstallPath;
    if (!forEveryone) return;
    std::string base = services.system.LocalAppDataFolder();
    // Never the program folder instead: the temporary folder is the user's own too.
    if (base.empty()) base = services.system.TempFolder();
    const std::string folder = PathIn(base, kUserDataFolderName);
    // This is checked before CreateFolder, so the copy from the program folder runs only at the
    // start that creates the folder.
    const bool made = !services.files.Exists(folder);
    // Set before creation, so UserDataPath names the per-user folder even when CreateFolder fails.
    state.UserDataPath = folder;
    if (!services.files.CreateFolder(folder)) {
        WriteErrorLog(services, "Cannot make the user's folder", folder);
        return;
    }
    if (made) MoveUserFilesFromProgramFolder(services);
}

void ReadMarkerFlags(ProgramState& state, FileSystem& files) {
    state.DevMachineFlag = FileExists(files, kDevMachineFlagPath);
    ReadLogSwitches(state, files);
    state.LocalFullData = MarkerFilePresent(files, state.InstallPath, kLocalFullDataFile);
    state.LocalThoroughfareData = MarkerFilePresent(files, state.InstallPath, kLocalThoroughfareDataFile);
    // Either marker file alone turns the local-data mode on.
    state.LocalDataMode = state.LocalFullData || state.LocalThoroughfareData;
}

}  // namespace kestro
