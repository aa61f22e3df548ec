#pragma once
// Files through the W functions of the Win32 API.
#include "platform/file_system.h"

namespace kestro {

class Win32FileSystem : public FileSystem {
public:
    std::optional<std::string> ReadAll(const std::string& path) override;
    bool Append(const std::string& path, const std::string& bytes) override;
    // Writes the temporary file (target + kSaveTemporarySuffix) in the same folder, flushes it to disk
    // and moves it over the target in one step (MoveFileExW with MOVEFILE_REPLACE_EXISTING).
    bool WriteAtomically(const std::string& path, const std::string& bytes) override;
    std::int64_t Size(const std::string& path) override;
    bool Exists(const std::string& path) override;
    std::optional<std::int64_t> ModifiedTime(const std::string& path) override;
    bool Remove(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool CreateFolder(const std::string& path) override;
};

}  // namespace kestro
