#include "shell/startup.h"

#include "common/files.h"
#include "common/logs.h"
#include "common/settings.h"

namespace kestro {

namespace {
const char kLocalFullDataFile[] = "PAF_FULL.dat";
const char kLocalThoroughfareDataFile[] = "PAF_THOURGHFARE.dat";
}  // namespace

std::string InstallationValue(Registry& registry, const std::string& name) {
    std::string value = ReadRegValue(registry, RegRoot::CurrentUser, kQuorvelKey, name, "");
    if (value.empty() || value == " ") value = ReadRegValue(registry, RegRoot::LocalMachine, kQuorvelKey, name, "");
    return value;
}

InstallPathResult ReadInstallPath(Registry& registry, const std::string& exeFolder) {
    const std::string path = InstallationValue(registry, "PATH");
    if (path.empty() || path == " ") return {exeFolder, false};
    return {path, true};
}

void ReadMarkerFlags(ProgramState& state, FileSystem& files) {
    state.DevMachineFlag = FileExists(files, kDevMachineFlagPath);
    ReadLogSwitches(state, files);
    state.LocalFullData = MarkerFilePresent(files, state.InstallPath, kLocalFullDataFile);
    state.LocalThoroughfareData = MarkerFilePresent(files, state.InstallPath, kLocalThoroughfareDataFile);
    state.LocalDataMode = state.LocalFullData || state.LocalThoroughfareData;
}

}  // namespace kestro
