#include "platform/win32/win32_mapped_file.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace kestro {

namespace {

std::string LastErrorText(const std::string& what, const std::string& path) {
    return what + " " + path + ": Windows error " + std::to_string(GetLastError());
}

}  // namespace

void Win32MappedFile::Close() {
    if (data_) UnmapViewOfFile(data_);
    data_ = nullptr;
    size_ = 0;
}

bool Win32MappedFile::Open(const std::string& path) {
    Close();
    error_.clear();
    // FILE_SHARE_DELETE lets an update rename a new file over this one while it is mapped: the
    // mapping keeps the old content until the reader opens the file again.
    HANDLE file = CreateFileW(win32::ToWide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = LastErrorText("cannot open", path);
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        error_ = LastErrorText("cannot size", path);
        CloseHandle(file);
        return false;
    }
    if (static_cast<unsigned long long>(size.QuadPart) > static_cast<unsigned long long>(SIZE_MAX)) {
        error_ = "cannot map " + path + ": too large for this process";
        CloseHandle(file);
        return false;
    }
    // CreateFileMappingW refuses an empty file: it is an empty span without a mapping.
    if (size.QuadPart > 0) {
        HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (!mapping) {
            error_ = LastErrorText("cannot map", path);
            CloseHandle(file);
            return false;
        }
        void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
        // The view keeps the mapping and the file alive; their handles are not needed any more.
        CloseHandle(mapping);
        if (!view) {
            error_ = LastErrorText("cannot map", path);
            CloseHandle(file);
            return false;
        }
        data_ = static_cast<const char*>(view);
        size_ = static_cast<std::size_t>(size.QuadPart);
    }
    CloseHandle(file);
    return true;
}

}  // namespace kestro
