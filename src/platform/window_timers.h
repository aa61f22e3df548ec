#pragma once
// The timers of the program's main window. A timer is named by a number of the program's own
// (never 0); once started it ticks every interval until it is stopped, and each tick comes back
// through the window's message loop as that number (the window procedure hands it to the core).
// Ticks never pile up: a timer whose tick is still waiting to be handled does not queue another,
// and a tick can't interrupt the code that handles another one.
namespace kestro {

class WindowTimers {
public:
    virtual ~WindowTimers() = default;
    // Starts the timer; a running one starts again from now with the new interval.
    virtual void Start(int id, unsigned intervalMs) = 0;
    // Stops the timer; nothing happens when it does not run.
    virtual void Stop(int id) = 0;
};

}  // namespace kestro
