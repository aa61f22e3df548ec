#pragma once
#include "platform/mouse.h"

namespace kestro::win32 {

// The mouse through mouse_event; the screen size from GetSystemMetrics.
class Win32Mouse : public Mouse {
public:
    ScreenSize Screen() override;
    void Event(std::uint32_t flags, std::int32_t dx, std::int32_t dy) override;
};

}  // namespace kestro::win32
