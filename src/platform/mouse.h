#pragma once
// The mouse pointer as the playback drives it: absolute events in the normalised 0-65535 space of
// the primary screen, one event per call.
#include <cstdint>

namespace kestro {

// Flag bits of one mouse event (the values of the platform's mouse_event flags).
inline constexpr std::uint32_t kMouseMove = 0x0001;
inline constexpr std::uint32_t kMouseLeftDown = 0x0002;
inline constexpr std::uint32_t kMouseLeftUp = 0x0004;
inline constexpr std::uint32_t kMouseAbsolute = 0x8000;

struct ScreenSize {
    int width = 0;
    int height = 0;
};

class Mouse {
public:
    virtual ~Mouse() = default;
    // The primary screen in pixels.
    virtual ScreenSize Screen() = 0;
    // One mouse event: flags as above, dx and dy normalised to 0-65535 when kMouseAbsolute is set.
    virtual void Event(std::uint32_t flags, std::int32_t dx, std::int32_t dy) = 0;
};

}  // namespace kestro
