#pragma once
// Whether standard error is a terminal: a progress line rewritten in place is shown only there, never
// in a file or a pipe that collects the messages.
#ifdef _WIN32
#include <io.h>
#include <cstdio>
#else
#include <unistd.h>
#endif

namespace kestro::tool {

inline bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

}  // namespace kestro::tool
