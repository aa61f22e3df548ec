/*
 * Gives the native build's monotonic seconds, local wall-clock time and sleeping through the C++
 * standard library.
 */
#include "platform/stdfs/std_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace kestro {

double StdClock::MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LocalDateTime StdClock::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0, so both are shifted to calendar numbers.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void StdClock::Sleep(double seconds) {
    // A zero or negative wait returns at once.
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace kestro
