/*
 * Keeps files and folders in maps keyed by a normalized path, so every member first turns its path
 * into a key with Key. Writes go through Refused, which checks the all-writes failure switch and
 * the read-only folder set. Each successful write stamps the file with the next tick of a counter,
 * which ModifiedTime reports. Folders live in their own set, apart from files.
 */
#include "platform/fake/fake_file_system.h"

#include "common/text_case.h"

namespace kestro {

// Each '/' becomes '\' and each character goes through LowerAsciiChar, so "C:/Data/A.txt" and
// "c:\data\a.txt" give the same key.
std::string FakeFileSystem::Key(const std::string& path) {
    std::string k;
    k.reserve(path.size());
    for (char c : path) {
        if (c == '/') c = '\\';
        k.push_back(LowerAsciiChar(c));
    }
    return k;
}

bool FakeFileSystem::Refused(const std::string& path) const {
    if (fail_writes_) return true;
    const std::string k = Key(path);
    // The folder is the key up to the last '\', so "c:\ro\f.txt" checks "c:\ro"; a path without
    // '\' is refused only while all writes fail.
    const auto cut = k.find_last_of('\\');
    return cut != std::string::npos && read_only_folders_.count(k.substr(0, cut)) != 0;
}

bool FakeFileSystem::CreateFolder(const std::string& path) {
    if (fail_writes_) return false;
    std::string k = Key(path);
    while (k.size() > 1 && k.back() == '\\') k.pop_back();
    folders_.insert(k);
    return true;
}

std::string FakeFileSystem::Get(const std::string& path) const {
    auto it = files_.find(Key(path));
    return it == files_.end() ? std::string() : it->second;
}

std::optional<std::string> FakeFileSystem::ReadAll(const std::string& path) {
    const auto k = Key(path);
    // An unreadable path reads as absent even when its file is there.
    if (unreadable_.count(k)) return std::nullopt;
    auto it = files_.find(k);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

bool FakeFileSystem::Append(const std::string& path, const std::string& bytes) {
    const auto k = Key(path);
    if (Refused(path) || unreadable_.count(k)) return false;
    // A missing file is created here, since the map makes an empty entry to append to.
    files_[k] += bytes;
    Touch(path);
    return true;
}

bool FakeFileSystem::WriteAtomically(const std::string& path, const std::string& bytes) {
    if (Refused(path)) return false;  // the old content stays, as with a failed replace
    files_[Key(path)] = bytes;
    Touch(path);
    return true;
}

std::int64_t FakeFileSystem::Size(const std::string& path) {
    const auto k = Key(path);
    if (unreadable_.count(k) || unsizable_.count(k)) return -1;
    auto it = files_.find(k);
    return it == files_.end() ? -1 : static_cast<std::int64_t>(it->second.size());
}

bool FakeFileSystem::Exists(const std::string& path) {
    return files_.count(Key(path)) != 0 || folders_.count(Key(path)) != 0;
}

std::optional<std::int64_t> FakeFileSystem::ModifiedTime(const std::string& path) {
    const auto it = written_.find(Key(path));
    // Remove leaves the time stamp behind, so the file itself must still exist.
    if (it == written_.end() || !files_.count(it->first)) return std::nullopt;
    return it->second;
}

bool FakeFileSystem::Remove(const std::string& path) {
    if (Refused(path)) return false;
    return files_.erase(Key(path)) != 0;
}

bool FakeFileSystem::Rename(const std::string& from, const std::string& to) {
    const auto f = Key(from), t = Key(to);
    // An existing target refuses the rename rather than being overwritten.
    if (Refused(from) || Refused(to) || !files_.count(f) || files_.count(t)) return false;
    files_[t] = std::move(files_[f]);
    files_.erase(f);
    // The stamp moves with the file; a rename is no write and takes no new tick.
    written_[t] = written_[f];
    return true;
}

}  // namespace kestro
