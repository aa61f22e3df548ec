#pragma once
// The shared services on in-memory fakes, for tests and benchmarks: a fixture derives from it and
// uses state, files, registry, clock, system and services by name.
#include "common/program_state.h"
#include "common/services.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"

namespace kestro {

struct FakeServices {
    ProgramState state;
    FakeFileSystem files;
    FakeRegistry registry;
    FakeClock clock;
    FakeSystemInfo system;
    Services services{state, files, registry, clock, system};
};

}  // namespace kestro
