#pragma once
// Files through the C++ standard library, for the native build (kestro-tool on Linux, tests
// with real files). A "\" in a path is taken as the separator, as the program writes its paths.
#include "platform/file_system.h"

namespace kestro {

class StdFileSystem : public FileSystem {
public:
    std::optional<std::string> ReadAll(const std::string& path) override;
    bool Append(const std::string& path, const std::string& bytes) override;
    bool WriteAtomically(const std::string& path, const std::string& bytes) override;
    std::int64_t Size(const std::string& path) override;
    bool Exists(const std::string& path) override;
    std::optional<std::int64_t> ModifiedTime(const std::string& path) override;
    bool Remove(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool CreateFolder(const std::string& path) override;

    // True when path names a folder (not a file, not nothing).
    bool IsFolder(const std::string& path);
};

}  // namespace kestro
