#pragma once
// Files as the operating system keeps them. Paths are UTF-8 and may use "\" as the separator
// (the program builds paths as InstallPath + "\name"); an implementation maps them to its OS.
#include <cstdint>
#include <optional>
#include <string>

namespace kestro {

// WriteAtomically writes the new content beside the target first, in the target's name with this ending
// added, and then puts it in the target's place. A save cut off (the process killed, the power gone)
// leaves at most that one file behind, which the next save of the same target writes over and moves.
inline constexpr const char* kSaveTemporarySuffix = ".tmp~";

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole file as bytes; nothing when it can't be opened.
    virtual std::optional<std::string> ReadAll(const std::string& path) = 0;
    // Appends bytes, creating the file when needed.
    virtual bool Append(const std::string& path, const std::string& bytes) = 0;
    // Replaces the file as one step: the old content or the new one, never a mix or nothing.
    virtual bool WriteAtomically(const std::string& path, const std::string& bytes) = 0;
    // Size in bytes; -1 when the file can't be opened.
    virtual std::int64_t Size(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // When the file was last written, in ticks of the implementation's own clock (only ever compared
    // with another reading of the same file); nothing when the file can't be found.
    virtual std::optional<std::int64_t> ModifiedTime(const std::string& path) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Renames; fails when the target exists (as the OS rename of a file does on Windows).
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Makes the folder, and the folders above it that are missing; true when it is there afterwards.
    virtual bool CreateFolder(const std::string& path) = 0;
};

}  // namespace kestro
