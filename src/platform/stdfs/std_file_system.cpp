#include "platform/stdfs/std_file_system.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kestro {

namespace fs = std::filesystem;

namespace {

fs::path Native(const std::string& path) {
#ifdef _WIN32
    return fs::u8path(path);
#else
    std::string p(path);
    for (auto& c : p) {
        if (c == '\\') c = '/';
    }
    return fs::path(p);
#endif
}

// Writes bytes into a file made anew at path. The temporary twin of a save has a fixed name (the next
// save takes over one that a kill left behind), so whatever holds that name is removed first, and the
// file is then created where nothing is: a link planted under the name goes, never what it points to,
// and a name taken again in between makes the save fail rather than write through it.
bool WriteNewFile(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::remove(path, ec);
#ifdef _WIN32
    // Creating a link on Windows takes a privilege a standard user does not hold; the C++ stream
    // replaces a file left behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    const bool written = static_cast<bool>(out);
    out.close();
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    written = ::close(fd) == 0 && written;
#endif
    if (!written) fs::remove(path, ec);
    return written;
}

}  // namespace

std::optional<std::string> StdFileSystem::ReadAll(const std::string& path) {
    // A folder opens as a stream on Linux, and its first read then throws: it is no file to read.
    if (IsFolder(path)) return std::nullopt;
    std::ifstream in(Native(path), std::ios::binary);
    if (!in) return std::nullopt;
    try {
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return data;
    } catch (const std::ios_base::failure&) {
        return std::nullopt;  // a read error the library reports by throwing
    }
}

bool StdFileSystem::Append(const std::string& path, const std::string& bytes) {
    std::ofstream out(Native(path), std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool StdFileSystem::WriteAtomically(const std::string& path, const std::string& bytes) {
    const fs::path target = Native(path);
    fs::path temp = target;
    temp += kSaveTemporarySuffix;
    if (!WriteNewFile(temp, bytes)) return false;
    std::error_code ec;
    fs::rename(temp, target, ec);  // rename(2) replaces the target in one step
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::int64_t StdFileSystem::Size(const std::string& path) {
    std::error_code ec;
    const fs::path p = Native(path);
    if (!fs::is_regular_file(p, ec)) return -1;
    const auto size = fs::file_size(p, ec);
    if (ec) return -1;
    return static_cast<std::int64_t>(size);
}

bool StdFileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(Native(path), ec);
}

std::optional<std::int64_t> StdFileSystem::ModifiedTime(const std::string& path) {
    std::error_code ec;
    const auto time = fs::last_write_time(Native(path), ec);
    if (ec) return std::nullopt;
    return static_cast<std::int64_t>(time.time_since_epoch().count());
}

bool StdFileSystem::CreateFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(Native(path), ec);
    return fs::is_directory(Native(path), ec);
}

bool StdFileSystem::IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(Native(path), ec);
}

bool StdFileSystem::Remove(const std::string& path) {
    std::error_code ec;
    return fs::remove(Native(path), ec);
}

bool StdFileSystem::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    const fs::path target = Native(to);
    if (fs::exists(target, ec)) return false;
    fs::rename(Native(from), target, ec);
    return !ec;
}

}  // namespace kestro
