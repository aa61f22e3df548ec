#include "common/replacement_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

// The standard library can neither create a file only when its name is free nor flush it to the disk,
// so this file speaks to the C runtime of each system directly (no Win32 API: the core stays free of
// <windows.h>).
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestro {

namespace {

// Enough tries that names taken by chance (or planted) can't stop a write; a folder where none of
// them can be created is not writable at all.
constexpr int kNameAttempts = 100;

// What one write call is given at most (the Windows runtime counts in unsigned int).
constexpr std::size_t kMaxChunk = 1u << 30;

std::string RandomPart() {
    std::random_device device;
    const std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::filesystem::path NativePath(const std::string& utf8) { return std::filesystem::u8path(utf8); }

std::string Reason(int error) { return std::generic_category().message(error); }

#ifdef _WIN32

// A name that is taken fails with EEXIST, a link at it included: the file is made only where nothing is.
int CreateNew(const std::string& path) {
    int fd = -1;
    const errno_t e = _wsopen_s(&fd, NativePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (e != 0) {
        errno = e;
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned chunk = static_cast<unsigned>(bytes.size() < kMaxChunk ? bytes.size() : kMaxChunk);
        const int written = _write(fd, bytes.data(), chunk);
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteAllAt(int fd, std::uint64_t offset, std::string_view bytes) {
    if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) return false;
    const bool written = WriteAll(fd, bytes);
    return _lseeki64(fd, 0, SEEK_END) >= 0 && written;
}

bool FlushToDisk(int fd) { return _commit(fd) == 0; }
bool CloseFile(int fd) { return _close(fd) == 0; }

#else

// O_CREAT with O_EXCL makes the file only where no name is: a symbolic link there, even one that
// points nowhere, fails with EEXIST and is never followed. O_NOFOLLOW says the same once more.
int CreateNew(const std::string& path) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size() < kMaxChunk ? bytes.size() : kMaxChunk);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteAllAt(int fd, std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size() < kMaxChunk ? bytes.size() : kMaxChunk,
                                         static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool FlushToDisk(int fd) { return ::fsync(fd) == 0; }
bool CloseFile(int fd) { return ::close(fd) == 0; }

#endif

}  // namespace

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

bool ReplacementFile::Open(const std::string& target) { return Open(target, RandomPart); }

bool ReplacementFile::Open(const std::string& target, const NameSource& names) {
    Discard();
    target_ = target;
    committed_ = false;
    error_.clear();
    int lastError = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = target + "." + names() + ".tmp";
        fd_ = CreateNew(candidate);
        if (fd_ >= 0) {
            temp_ = candidate;
            return true;
        }
        lastError = errno;
        if (lastError != EEXIST) break;  // a missing or read-only folder: no other name will do
    }
    error_ = "cannot write a temporary file beside " + target + ": " + Reason(lastError);
    return false;
}

bool ReplacementFile::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    return WriteAll(fd_, bytes) || Fail("cannot write " + temp_ + " (is the disk full?)");
}

bool ReplacementFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) return false;
    return WriteAllAt(fd_, offset, bytes) || Fail("cannot write " + temp_ + " (is the disk full?)");
}

bool ReplacementFile::Commit() {
    if (fd_ < 0) return false;
    // On the disk before the rename: a crash after it must find the new content under the target's name.
    const bool flushed = FlushToDisk(fd_);
    const bool closed = CloseFile(fd_);
    fd_ = -1;
    if (!flushed || !closed) return Fail("cannot write " + temp_ + " (is the disk full?)");
    // A rename within one folder replaces the target as one step (POSIX rename; on Windows the
    // standard library's rename is MoveFileExW with MOVEFILE_REPLACE_EXISTING).
    std::error_code ec;
    std::filesystem::rename(NativePath(temp_), NativePath(target_), ec);
    if (ec) return Fail("cannot replace " + target_ + ": " + ec.message());
    committed_ = true;
    return true;
}

bool ReplacementFile::Fail(const std::string& what) {
    error_ = what;
    Discard();
    return false;
}

void ReplacementFile::Discard() {
    if (fd_ >= 0) {
        CloseFile(fd_);
        fd_ = -1;
    }
    if (!temp_.empty() && !committed_) {
        std::error_code ec;
        std::filesystem::remove(NativePath(temp_), ec);
    }
    temp_.clear();
}

}  // namespace kestro
