#include "platform/stdfs/std_system_info.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kestro {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string StdSystemInfo::ComputerName() {
#ifdef _WIN32
    return Environment("COMPUTERNAME");
#else
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
#endif
}

std::string StdSystemInfo::UserName() {
#ifdef _WIN32
    return Environment("USERNAME");
#else
    return Environment("USER");
#endif
}

std::string StdSystemInfo::TempFolder() {
    std::error_code error;
    std::string folder = std::filesystem::temp_directory_path(error).u8string();
    if (error) return {};
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

std::string StdSystemInfo::LocalAppDataFolder() {
#ifdef _WIN32
    return Environment("LOCALAPPDATA");
#else
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg;
    const std::string home = Environment("HOME");
    return home.empty() ? std::string() : home + "/.local/share";
#endif
}

}  // namespace kestro
