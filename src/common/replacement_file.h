#pragma once
// A file that replaces another in one step: written under a fresh name beside its target, flushed to
// the disk, then renamed over the target. A reader finds the old file or the whole new one, never a
// half-written one; a replacement given up (or cut off before Commit) leaves the target as it was.
//
// The temporary name is the target's name, a random part and ".tmp", and the file is created only if
// nothing of that name exists: a file or symbolic link planted at a name the writer might use is never
// opened, written through or truncated (another name is tried instead). For large files written as a
// stream (the local address data, an export); small files go through FileSystem::WriteAtomically.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestro {

class ReplacementFile {
public:
    // The random part of the next temporary name to try.
    using NameSource = std::function<std::string()>;

    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();

    // Creates the temporary file for the target (a UTF-8 path). False with Error() set when no file
    // could be created in the target's folder.
    bool Open(const std::string& target);
    // The same with the random parts taken from names (for tests that plant files at the next name).
    bool Open(const std::string& target, const NameSource& names);

    // Appends bytes at the end of what was written.
    bool Write(std::string_view bytes);
    // Writes over bytes written earlier, from offset (a header filled in once the rest is known);
    // later Writes go on at the end.
    bool WriteAt(std::uint64_t offset, std::string_view bytes);
    // Flushes the file to the disk, closes it and renames it over the target. False with Error() set
    // (the temporary file is then removed and the target left alone).
    bool Commit();

    // What went wrong last, naming the file; empty when nothing did.
    const std::string& Error() const { return error_; }
    // The temporary file's path; empty before Open.
    const std::string& TemporaryPath() const { return temp_; }

private:
    bool Fail(const std::string& what);
    void Discard();

    int fd_ = -1;
    std::string target_, temp_, error_;
    bool committed_ = false;
};

}  // namespace kestro
