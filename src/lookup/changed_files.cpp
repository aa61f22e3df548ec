#include "lookup/changed_files.h"

#include "common/definitions_file.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/user_files.h"

namespace kestro {

ChangedFilesWatch::Stamp ChangedFilesWatch::StampOf(const std::string& path) const {
    FileSystem& files = session_.services.files;
    return Stamp{files.ModifiedTime(path), files.Size(path)};
}

std::vector<std::string> ChangedFilesWatch::DefinitionFiles() const {
    // Both copies of Definitions.xml: the user's own, and the program folder's while the user has none.
    return {UserFilePath(session_.state, kUserDefinitionsFileName), DefinitionsFilePath(session_.state),
            PathIn(session_.state.InstallPath, kDefinitionsFileName)};
}

std::string ChangedFilesWatch::OptionsFile() const {
    return UserFilePath(session_.state, kProgramIdentityFile);
}

void ChangedFilesWatch::Remember() {
    definitions_.clear();
    for (const std::string& path : DefinitionFiles()) definitions_.push_back(StampOf(path));
    options_ = StampOf(OptionsFile());
}

bool ChangedFilesWatch::ReloadChanged() {
    bool reloaded = false;
    std::vector<Stamp> now;
    for (const std::string& path : DefinitionFiles()) now.push_back(StampOf(path));
    if (now != definitions_) {
        WriteDebugLog(session_.services, "Definitions changed since they were read: read again");
        session_.LoadDefinitions();
        reloaded = true;
    }
    const Stamp options = StampOf(OptionsFile());
    if (!(options == options_)) {
        WriteDebugLog(session_.services, "Program options changed since they were read: read again");
        session_.programIdentity.ReloadOptions();
        reloaded = true;
    }
    // Noted after the reading: a definitions file the reading itself wrote (a download) counts as read.
    if (reloaded) Remember();
    return reloaded;
}

}  // namespace kestro
