#pragma once
// The installation a diagnosis looks at is only read: kestro-tool never rewrites its License.xml,
// logs or definitions, so what it shows leaves no trace behind.
#include "platform/file_system.h"
#include "platform/stdfs/std_file_system.h"

namespace kestro::tool {

class ReadOnlyFiles : public FileSystem {
public:
    std::optional<std::string> ReadAll(const std::string& path) override { return files_.ReadAll(path); }
    bool Append(const std::string&, const std::string&) override { return false; }
    bool WriteAtomically(const std::string&, const std::string&) override { return false; }
    std::int64_t Size(const std::string& path) override { return files_.Size(path); }
    bool Exists(const std::string& path) override { return files_.Exists(path); }
    std::optional<std::int64_t> ModifiedTime(const std::string& path) override { return files_.ModifiedTime(path); }
    bool Remove(const std::string&) override { return false; }
    bool Rename(const std::string&, const std::string&) override { return false; }
    bool CreateFolder(const std::string&) override { return false; }

private:
    StdFileSystem files_;
};

}  // namespace kestro::tool
