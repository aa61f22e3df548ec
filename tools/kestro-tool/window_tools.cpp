/*
 * Windows-only window-info command: writes a message to err and returns 2.
 */
#ifdef _WIN32
#include <ostream>

#include "commands.h"

namespace kestro::tool {

int WindowInfo(const Args&, std::ostream&, std::ostream& err) {
    err << "not built yet\n";
    return 2;
}

}  // namespace kestro::tool
#endif
