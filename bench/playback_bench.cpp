// The playback adds no time of its own beyond its pauses. A default-definition playback of a full
// address (seven fields, each followed by Enter and a 30 ms pause) is timed:
// - FakeClock: the pauses are only recorded, so the time measured is the playback's own work
//   (reading the definition, building and parsing the key sequences on the US layout);
// - RealClock: the pauses are slept; the counter overhead_pct is the wall time beyond the sum of the
//   specified pauses, in percent of that sum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "interfacing/interface_defs.h"
#include "interfacing/playback.h"
#include "interfacing/playback_recorder.h"
#include "interfacing/send_keys.h"
#include "platform/fake/fake_keyboard_layout.h"
#include "platform/fake/recording_keyboard_input.h"
#include "platform/stdfs/std_clock.h"

namespace {

using namespace kestro;

PlaybackAddress FullAddress() {
    PlaybackAddress a;
    a.company = "Quorvel Trading (UK) Ltd";
    a.line1 = "Unit 4+5, Riverside Business Park";
    a.line2 = "Mill Lane";
    a.line3 = "Little Marshby";
    a.town = "Marshby";
    a.county = "Cambridgeshire";
    a.postcode = "ZZ99 4IU";
    return a;
}

// One playback through the real key-sequence parser on the fake US layout.
double PlayOnce(Clock* sleepOn, FakeKeyboardLayout& layout, RecordingKeyboardInput& input) {
    PlaybackRecorder recorder(sleepOn);
    PlaybackDesktop desktop = recorder.Desktop();
    desktop.sendKeys = [&](const std::string& keys) { return SendKeys(keys, false, layout, input); };
    PlayDefinition(kDefaultDefinition, 1, FullAddress(), {}, desktop);
    input.batches.clear();
    return recorder.PausedSeconds();
}

void BM_DefaultPlayback_FakeClock(benchmark::State& state) {
    FakeKeyboardLayout layout;
    RecordingKeyboardInput input;
    double paused = 0;
    for (auto _ : state) paused = PlayOnce(nullptr, layout, input);
    state.counters["pauses_ms"] = paused * 1000.0;
}
BENCHMARK(BM_DefaultPlayback_FakeClock)->Unit(benchmark::kMicrosecond);

void BM_DefaultPlayback_RealClock(benchmark::State& state) {
    FakeKeyboardLayout layout;
    RecordingKeyboardInput input;
    StdClock clock;
    double paused = 0, wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        paused += PlayOnce(&clock, layout, input);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pauses_ms"] = paused * 1000.0 / static_cast<double>(state.iterations());
    state.counters["overhead_pct"] = paused > 0 ? (wall - paused) / paused * 100.0 : 0.0;
}
BENCHMARK(BM_DefaultPlayback_RealClock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
