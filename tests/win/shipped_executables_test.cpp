// Every executable we ship carries its version resource and its application manifest: Windows shows
// the version and description in a file's properties and in Task Manager, and the manifest makes it
// run as the user who started it, aware of each monitor's DPI.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestro_version.h"
#include "platform/win32/wide.h"
#include "program_runner.h"

namespace kestro::testing {
namespace {

// Reads one string from the version block's StringFileInfo table under a fixed
// language-and-code-page key; an absent or empty value gives an empty string. The size reported
// counts the terminating null, so size - 1 characters are kept.
std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT size = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\080904b0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &size) || size == 0) return L"";
    return std::wstring(static_cast<const wchar_t*>(value), size - 1);
}

std::string Manifest(const std::wstring& file) {
    // Loaded only as a data and image-resource file, so none of the executable's code runs; only
    // its resources are read.
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return "";
    std::string text;
    // When resource 1 of the manifest type is missing, the text stays empty and every find check
    // on it fails.
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {  // RT_MANIFEST
        if (HGLOBAL loaded = LoadResource(module, found)) {
            text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
        }
    }
    // The text has already been copied out of the locked resource, whose memory belongs to the
    // module being freed.
    FreeLibrary(module);
    return text;
}

TEST(ShippedExecutables, CarryTheirVersionAndManifest) {
    const struct {
        const wchar_t* file;
        const wchar_t* description;
    } shipped[] = {
        {L"" KESTRO_PROGRAM_EXE, L"Kestro Postcode Lookup"},
        {L"kestro-tool.exe", L"Kestro Postcode Lookup support tool"},
        {L"Manager.exe", L"Kestro Postcode Lookup local-data manager"},
    };
    const std::wstring version = win32::ToWide(KESTRO_VERSION_TEXT);
    for (const auto& exe : shipped) {
        SCOPED_TRACE(win32::ToUtf8(exe.file));
        const std::wstring path = TestBinFolder() + exe.file;
        DWORD ignored = 0;
        // GetFileVersionInfoSizeW gives 0 when the file has no version resource, leaving the
        // vector empty for the check below.
        std::vector<BYTE> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
        ASSERT_FALSE(info.empty()) << "no version resource";
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT size = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
        // MAKELONG puts its second argument in the high word: for major 3, minor 1, revision 5, MS
        // is 0x00030001 and LS is 0x00050000, with the low word of LS left 0.
        EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(KESTRO_VERSION_MINOR, KESTRO_VERSION_MAJOR)));
        EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, KESTRO_VERSION_REVISION)));
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(VersionString(info, L"FileVersion"), version);
        EXPECT_EQ(VersionString(info, L"ProductVersion"), version);
        EXPECT_EQ(VersionString(info, L"FileDescription"), exe.description);
        EXPECT_EQ(VersionString(info, L"OriginalFilename"), exe.file);
        EXPECT_EQ(VersionString(info, L"CompanyName"), L"Kestro");

        const std::string manifest = Manifest(path);
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
        EXPECT_NE(manifest.find(">PerMonitorV2"), std::string::npos) << manifest;
        // The manifest's assembly version is the version text followed by a fourth part ".0".
        EXPECT_NE(manifest.find("version=\"" KESTRO_VERSION_TEXT ".0\""), std::string::npos) << manifest;
    }
}

}  // namespace
}  // namespace kestro::testing
