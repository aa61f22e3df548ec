/*
 * Reads time from Windows: counter ticks divided by their frequency, the local wall clock, and
 * Sleep in rounded milliseconds.
 */
#include "platform/win32/win32_clock.h"

#include <windows.h>

#include <cmath>

namespace kestro {

double Win32Clock::MonotonicSeconds() {
    LARGE_INTEGER freq, now;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(freq.QuadPart);
}

LocalDateTime Win32Clock::Now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

void Win32Clock::Sleep(double seconds) {
    // Zero, negative and NaN durations return at once.
    if (!(seconds > 0)) return;
    // Clamps below INFINITE so that a huge request still ends.
    const double ms = std::round(seconds * 1000.0);
    ::Sleep(ms >= 4294967294.0 ? 4294967294u : static_cast<DWORD>(ms));
}

}  // namespace kestro
