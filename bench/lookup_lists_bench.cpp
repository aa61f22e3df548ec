// The advanced search's list boxes: one step of the load timer (the town list, the longest, into its
// box) and one type-ahead key press that searches the whole town list. Sizes: the 384 towns the
// reference server's full data set lists (24 name starts by 16 endings; it lists 124 postcode areas
// and 69 counties beside them), and 30,000 towns, about the places of the whole UK.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "advsearch/combo_typeahead.h"
#include "advsearch/lookup_lists.h"

namespace {

// count distinct town names, sorted as the server sends them, joined by commas.
std::string TownList(int count) {
    static const char* const kStarts[] = {"Ash", "Brad", "Cold", "Dun", "East", "Fair", "Green", "High",
                                          "King", "Long", "Mar", "North", "Oak", "Port", "Red", "South",
                                          "Stan", "Thorn", "Up", "West", "White", "Wick", "Wood", "York"};
    static const char* const kEnds[] = {"borough", "bridge", "bury", "by", "cliffe", "combe", "den", "field",
                                        "ford", "ham", "ington", "ley", "mouth", "stead", "ton", "wick"};
    std::string list;
    for (int i = 0; i < count; ++i) {
        std::string name = std::string(kStarts[i / 16 % 24]) + kEnds[i % 16];
        if (count > 384) {
            char number[16];
            std::snprintf(number, sizeof number, " %05d", i / 384);
            name += number;  // "Ashbury 00012": still distinct, still in order by start
        }
        list += (i ? "," : "") + name;
    }
    return list;
}

void BM_LoadTownBox(benchmark::State& state) {
    const std::string list = TownList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> box;
        kestro::LookupLists::loadCombo(list, box);
        benchmark::DoNotOptimize(box.data());
    }
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadTownBox)->Arg(384)->Arg(30000)->Unit(benchmark::kMicrosecond);

// The worst key press: the typed text matches only the last entry, so the lookup passes every other.
void BM_TypeAheadKeyPress(benchmark::State& state) {
    std::vector<std::string> towns;
    kestro::LookupLists::loadCombo(TownList(static_cast<int>(state.range(0))), towns);
    const std::string& last = towns.back();
    const kestro::ComboEdit box{last.substr(0, last.size() - 1), static_cast<int>(last.size() - 1), 0};
    const char32_t key = static_cast<unsigned char>(last.back());
    for (auto _ : state) {
        const kestro::TypeAheadResult result = kestro::AutoCompleteComboBox(box, towns, key);
        if (result.matchedEntry != static_cast<int>(towns.size() - 1)) {
            state.SkipWithError("the key press did not find the last town");
            break;
        }
        benchmark::DoNotOptimize(result.edit.text.data());
    }
}
BENCHMARK(BM_TypeAheadKeyPress)->Arg(384)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
