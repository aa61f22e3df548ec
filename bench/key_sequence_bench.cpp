// Parsing key sequences of 100, 1,000 and 10,000 characters that mix every form of the grammar.
#include <benchmark/benchmark.h>

#include <string>

#include "interfacing/key_sequence.h"
#include "platform/fake/fake_keyboard_layout.h"

namespace {

// A sequence of exactly `length` characters, built from pieces that together use every form.
std::string MixedSequence(std::size_t length) {
    // Each piece pairs its text with the number of characters it counts as, which is not its byte
    // count. The two escaped pieces are 2 and 3 bytes but count as 1 each.
    struct Piece { const char* text; std::size_t characters; };
    static const Piece pieces[] = {
        {"Hello, World! ", 14}, {"+(abc)", 6},    {"^a", 2},          {"%{F4}", 5},
        {"{ENTER 2}", 9},       {"~", 1},         {"{{}{}}", 6},      {"(x~y)", 5},
        {"{tab}", 5},           {"\xC3\xA9", 1},  {"\xE2\x82\xAC", 1}, {"{x 3}", 5},
        {"+^%{DEL}", 8},        {"{shift}", 7},   {"(", 1},           {"}", 1},
        {"{ 2}", 4},            {"\n", 1},        {"42 Z", 4},
    };
    std::string s;
    std::size_t characters = 0;
    // Takes the pieces in order, wrapping round, until the next piece would pass length. One full
    // round is 86 characters, so for 100 the second "Hello, World! " reaches exactly 100 and the
    // following "+(abc)" stops the loop.
    for (std::size_t i = 0;; i = (i + 1) % (sizeof pieces / sizeof pieces[0])) {
        if (characters + pieces[i].characters > length) break;
        s += pieces[i].text;
        characters += pieces[i].characters;
    }
    // Pads any shortfall with 'a', so the sequence has exactly length characters.
    s.append(length - characters, 'a');
    return s;
}

void BM_ParseKeySequence(benchmark::State& state) {
    const std::string sequence = MixedSequence(static_cast<std::size_t>(state.range(0)));
    kestro::FakeKeyboardLayout layout;
    std::size_t records = 0;
    for (auto _ : state) {
        const kestro::KeySequenceResult result = kestro::ParseKeySequence(sequence, layout);
        // A parse failure stops the benchmark at once rather than timing failing runs.
        if (!result.ok) {
            state.SkipWithError("the benchmark sequence failed to parse");
            break;
        }
        records += result.records.size();
        benchmark::DoNotOptimize(result.records.data());
    }
    // Each iteration parses the whole sequence, so the characters handled are the iterations times
    // the length.
    const double characters = static_cast<double>(state.iterations()) * static_cast<double>(state.range(0));
    const auto rate = benchmark::Counter::kIsRate;
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), rate);
    state.counters["chars/s"] = benchmark::Counter(characters, rate);
    // With oN complexity, the times for 100, 1,000 and 10,000 are fitted against this N.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseKeySequence)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace
