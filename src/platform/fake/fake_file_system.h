#pragma once
// In-memory files for native tests. Paths compare after "/" becomes "\" and without regard to
// case, as on Windows. Tests may make a path unreadable or make every write fail.
#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace kestro {

class FakeFileSystem : public FileSystem {
public:
    std::optional<std::string> ReadAll(const std::string& path) override;
    bool Append(const std::string& path, const std::string& bytes) override;
    bool WriteAtomically(const std::string& path, const std::string& bytes) override;
    std::int64_t Size(const std::string& path) override;
    bool Exists(const std::string& path) override;
    // Every write moves the file's time on by one tick.
    std::optional<std::int64_t> ModifiedTime(const std::string& path) override;
    bool Remove(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to) override;
    // Folders are kept apart from files: Exists answers for both, and writes need no folder made first.
    bool CreateFolder(const std::string& path) override;

    // Test controls.
    void Put(const std::string& path, const std::string& bytes) {
        files_[Key(path)] = bytes;
        Touch(path);
    }
    std::string Get(const std::string& path) const;
    void MakeUnreadable(const std::string& path) { unreadable_.insert(Key(path)); }
    // The file can still be read and appended to, but its size can't be had (Size gives -1).
    void MakeUnsizable(const std::string& path) { unsizable_.insert(Key(path)); }
    void FailWrites(bool fail) { fail_writes_ = fail; }
    // Every write, removal and rename of a file directly in the folder fails, as in a folder the user
    // may only read.
    void MakeFolderReadOnly(const std::string& folder) { read_only_folders_.insert(Key(folder)); }
    bool HasFolder(const std::string& path) const { return folders_.count(Key(path)) != 0; }
    const std::map<std::string, std::string>& All() const { return files_; }

    static std::string Key(const std::string& path);

private:
    void Touch(const std::string& path) { written_[Key(path)] = ++clock_; }
    bool Refused(const std::string& path) const;

    std::map<std::string, std::string> files_;
    std::map<std::string, std::int64_t> written_;
    std::int64_t clock_ = 0;
    std::set<std::string> unreadable_;
    std::set<std::string> unsizable_;
    bool fail_writes_ = false;
    std::set<std::string> folders_;
    std::set<std::string> read_only_folders_;
};

}  // namespace kestro
