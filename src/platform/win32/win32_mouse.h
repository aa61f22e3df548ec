#pragma once
#include <cstdint>

#include "platform/mouse.h"

namespace kestro::win32 {

// The mouse through SendInput, one input record per call.
class Win32Mouse : public Mouse {
public:
    void MoveTo(int x, int y) override;
    void LeftDown() override;
    void LeftUp() override;
};

// A pixel coordinate in SendInput's absolute units for a screen of screenPixels in that direction:
// 0 to 65535 span the screen; a pixel off the screen is held at its edge.
std::int32_t AbsoluteMouseUnits(int pixel, int screenPixels);

}  // namespace kestro::win32
