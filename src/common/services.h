#pragma once
// The shared services, created once at start-up and passed to the code that needs them.
#include "common/program_state.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/system_info.h"

namespace kestro {

struct Services {
    ProgramState& state;
    FileSystem& files;
    Registry& registry;
    Clock& clock;
    SystemInfo& system;
};

}  // namespace kestro
