#pragma once
// A thread of the server's own background work, started with every signal blocked. Such threads start
// before Serve blocks SIGINT and SIGTERM for its stopper thread; with the signals open there, the
// kernel gave a SIGTERM to one of them and it ended the process on the spot, without the last writes.
// A new thread starts with its creator's mask.
#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

namespace kestro::lookup {

template <class Function>
std::thread StartWithoutSignals(Function&& run) {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread thread(std::forward<Function>(run));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

}  // namespace kestro::lookup
