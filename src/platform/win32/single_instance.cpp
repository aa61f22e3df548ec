#include "platform/win32/single_instance.h"

#include <windows.h>

namespace kestro::win32 {

bool ClaimSingleInstance() {
    // A named mutex in the session's namespace: each signed-in user runs one copy. The handle is
    // left open on purpose; Windows releases it when the process ends.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\KestroLookup.SingleInstance");
    if (mutex == nullptr) return true;  // can't tell: let this copy run rather than refuse it
    return GetLastError() != ERROR_ALREADY_EXISTS;
}

}  // namespace kestro::win32
