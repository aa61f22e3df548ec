#pragma once
// The files a running program reads once and a user may change meanwhile: the program options
// (ProgramIdentity.xml) and the interface definitions (UserDefinitions.xml, Definitions.xml). Their
// times and sizes are noted once they are read; an activation reads again those that changed since,
// so an edited file takes effect at the next lookup without a restart.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lookup/session.h"

namespace kestro {

class ChangedFilesWatch {
public:
    explicit ChangedFilesWatch(Session& session) : session_(session) {}

    // Notes the files as they are now (after start-up has read them).
    void Remember();
    // Reads again the options or the definitions whose files changed since they were noted; true
    // when anything was read again. Cheap when nothing changed: one look at each file's attributes.
    bool ReloadChanged();

private:
    struct Stamp {
        std::optional<std::int64_t> time;
        std::int64_t size = -1;
        bool operator==(const Stamp& o) const { return time == o.time && size == o.size; }
    };
    Stamp StampOf(const std::string& path) const;
    std::vector<std::string> DefinitionFiles() const;
    std::string OptionsFile() const;

    Session& session_;
    std::vector<Stamp> definitions_;
    Stamp options_;
};

}  // namespace kestro
