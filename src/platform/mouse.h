#pragma once
// The mouse pointer as the playback drives it, in pixels of the primary screen (its upper-left
// corner is 0, 0).

namespace kestro {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

class Mouse {
public:
    virtual ~Mouse() = default;
    // Moves the pointer to the screen pixel (x, y); a pixel off the screen stops it at the edge.
    virtual void MoveTo(int x, int y) = 0;
    // Presses and releases the left button where the pointer is.
    virtual void LeftDown() = 0;
    virtual void LeftUp() = 0;
};

}  // namespace kestro
