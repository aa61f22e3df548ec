#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/wide.h"

namespace kestro {

namespace {

// Closes a file handle when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() {
        if (ok()) CloseHandle(h_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool Close() {
        const bool closed = ok() && CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE h_;
};

bool WriteAllBytes(HANDLE h, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

}  // namespace

std::optional<std::string> Win32FileSystem::ReadAll(const std::string& path) {
    FileHandle f(CreateFileW(win32::ToWide(path).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.ok()) return std::nullopt;
    std::string data;
    char buf[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(f.get(), buf, sizeof buf, &got, nullptr)) return std::nullopt;
        if (got == 0) break;
        data.append(buf, got);
    }
    return data;
}

bool Win32FileSystem::Append(const std::string& path, const std::string& bytes) {
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the current end of the file.
    FileHandle f(CreateFileW(win32::ToWide(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
    if (!f.ok()) return false;
    const bool written = WriteAllBytes(f.get(), bytes);
    return f.Close() && written;
}

bool Win32FileSystem::WriteAtomically(const std::string& path, const std::string& bytes) {
    const std::wstring target = win32::ToWide(path);
    // One temporary name per target: what a save cut off leaves behind is written over by the next
    // save instead of piling up. Opened without sharing, so that another writer of the same file
    // waits a moment (or fails) rather than writes into it too.
    const std::wstring temp = target + win32::ToWide(kSaveTemporarySuffix);
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 50; ++attempt) {
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
        Sleep(20);
    }
    {
        FileHandle f(h);
        if (!f.ok()) return false;
        const bool written = WriteAllBytes(f.get(), bytes) && FlushFileBuffers(f.get());
        if (!f.Close() || !written) {
            DeleteFileW(temp.c_str());
            return false;
        }
    }
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

std::int64_t Win32FileSystem::Size(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExW(win32::ToWide(path).c_str(), GetFileExInfoStandard, &info)) return -1;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool Win32FileSystem::CreateFolder(const std::string& path) {
    std::wstring wide = win32::ToWide(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    // Each folder from the top down; those already there refuse (ERROR_ALREADY_EXISTS) and are passed.
    for (std::size_t at = wide.find(L'\\'); at != std::wstring::npos; at = wide.find(L'\\', at + 1)) {
        if (at > 0 && wide[at - 1] != L':' && wide[at - 1] != L'\\') {
            CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
        }
    }
    CreateDirectoryW(wide.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FileSystem::Exists(const std::string& path) {
    return GetFileAttributesW(win32::ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::int64_t> Win32FileSystem::ModifiedTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExW(win32::ToWide(path).c_str(), GetFileExInfoStandard, &info)) return std::nullopt;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                     info.ftLastWriteTime.dwLowDateTime);
}

bool Win32FileSystem::Remove(const std::string& path) {
    return DeleteFileW(win32::ToWide(path).c_str()) != 0;
}

bool Win32FileSystem::Rename(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
    return MoveFileExW(win32::ToWide(from).c_str(), win32::ToWide(to).c_str(), 0) != 0;
}

}  // namespace kestro
