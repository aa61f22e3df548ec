/*
 * Writes, reads and deletes single registry values under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER,
 * turning UTF-8 names and text into UTF-16 and back. Each call opens its own key and holds it in a
 * KeyHandle, which closes it when the call returns. Writes go through SetValue, which creates the
 * key when it is missing. Read sorts the stored type into String, ExpandString, Number or Other.
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

#include <vector>

#include "platform/win32/wide.h"

namespace kestro {

namespace {

HKEY RootKey(RegRoot root) { return root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// Zero leaves the per-user keys in the process's default view.
REGSAM View(RegRoot root) { return root == RegRoot::LocalMachine ? KEY_WOW64_32KEY : 0; }

// Owns one open key and closes it on destruction; copying is deleted so that no key is closed
// twice.
class KeyHandle {
public:
    KeyHandle() = default;
    ~KeyHandle() {
        if (h) RegCloseKey(h);
    }
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;
    HKEY h = nullptr;
};

bool SetValue(RegRoot root, const std::string& key, const std::string& name, DWORD type, const void* data,
              DWORD size) {
    KeyHandle k;
    if (RegCreateKeyExW(RootKey(root), win32::ToWide(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | View(root), nullptr, &k.h, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return RegSetValueExW(k.h, win32::ToWide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

}  // namespace

bool Win32Registry::WriteString(RegRoot root, const std::string& key, const std::string& name,
                                const std::string& text, bool expand) {
    // Stored as UTF-16 with its terminating NUL, as the W functions expect; programs that read the
    // value through the ANSI functions get it in their code page from Windows.
    const std::wstring wide = win32::ToWide(text.substr(0, text.find('\0')));
    // The size is in bytes and counts the terminator: "ab" is three wide characters, so 6 bytes.
    const auto size = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
    return SetValue(root, key, name, expand ? REG_EXPAND_SZ : REG_SZ, wide.c_str(), size);
}

bool Win32Registry::WriteNumber(RegRoot root, const std::string& key, const std::string& name,
                                std::uint32_t number) {
    const DWORD value = number;
    return SetValue(root, key, name, REG_DWORD, &value, sizeof value);
}

std::optional<RegValue> Win32Registry::Read(RegRoot root, const std::string& key, const std::string& name) {
    KeyHandle k;
    if (RegOpenKeyExW(RootKey(root), win32::ToWide(key).c_str(), 0, KEY_READ | View(root), &k.h) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring wname = win32::ToWide(name);
    DWORD type = 0;
    DWORD size = 0;
    std::vector<BYTE> data;
    // With no buffer, this first call only reports the type and the byte size.
    LONG rc = RegQueryValueExW(k.h, wname.c_str(), nullptr, &type, nullptr, &size);
    // The value may grow between the two calls; ask again until it fits.
    for (int attempt = 0; rc == ERROR_SUCCESS && attempt < 4; ++attempt) {
        data.resize(size + sizeof(wchar_t));
        DWORD got = size;
        rc = RegQueryValueExW(k.h, wname.c_str(), nullptr, &type, data.data(), &got);
        // ERROR_MORE_DATA leaves the needed size in got, so the next attempt resizes to it.
        if (rc == ERROR_MORE_DATA) {
            rc = ERROR_SUCCESS;
            size = got;
            continue;
        }
        size = got;
        break;
    }
    if (rc != ERROR_SUCCESS) return std::nullopt;

    RegValue v;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        v.kind = type == REG_SZ ? RegValue::Kind::String : RegValue::Kind::ExpandString;
        // The size is in bytes, so 6 bytes make three wide characters; the cut at the first NUL
        // drops the stored terminator, giving "ab".
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        const size_t nul = text.find(L'\0');
        if (nul != std::wstring::npos) text.erase(nul);
        v.text = win32::ToUtf8(text);
    } else if (type == REG_DWORD && size == sizeof(DWORD)) {
        v.kind = RegValue::Kind::Number;
        DWORD n = 0;
        CopyMemory(&n, data.data(), sizeof n);
        v.number = n;
    } else {
        v.kind = RegValue::Kind::Other;
    }
    return v;
}

bool Win32Registry::DeleteValue(RegRoot root, const std::string& key, const std::string& name) {
    KeyHandle k;
    const LONG opened = RegOpenKeyExW(RootKey(root), win32::ToWide(key).c_str(), 0, KEY_SET_VALUE | View(root), &k.h);
    if (opened == ERROR_FILE_NOT_FOUND) return true;  // no key, so no value
    if (opened != ERROR_SUCCESS) return false;
    const LONG rc = RegDeleteValueW(k.h, win32::ToWide(name).c_str());
    // An absent value also counts as deleted, so deleting the same value twice succeeds both
    // times.
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

}  // namespace kestro
