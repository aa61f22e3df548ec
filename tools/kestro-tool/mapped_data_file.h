#pragma once
// The memory map of this build's operating system, for the commands that read the local data files.
#include <memory>

#ifdef _WIN32
#include "platform/win32/win32_mapped_file.h"
#else
#include "platform/stdfs/posix_mapped_file.h"
#endif

namespace kestro::tool {

inline std::unique_ptr<MappedFile> NewMappedFile() {
#ifdef _WIN32
    return std::make_unique<Win32MappedFile>();
#else
    return std::make_unique<PosixMappedFile>();
#endif
}

}  // namespace kestro::tool
