// The localization table: reading a big table, a lookup, and shaping a line of Arabic.
//   goals: 5,000 keys in 8 languages read in 20 ms or less; a lookup in 100 ns or less;
//          a 40-character Arabic line shaped in 5 us or less
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/controls/localization_manager.hpp"
#include "game/controls/localization_table.hpp"
#include "platform/shaper/arabic_shaper.hpp"

namespace tharvos {
namespace {

constexpr int kKeys = 5000;
constexpr const char* kLanguages[] = {"English", "Arabic", "Urdu", "Persian", "Spanish", "Russian", "French", "Turkish"};

// One resource as a translator would ship it: a few texts quoted for their commas, one in
// six with a line break.
std::vector<TextResource> big_table() {
    std::string text = "Key";
    for (const char* language : kLanguages) text += fmt::format(",{}", language);
    text += '\n';
    for (int k = 0; k < kKeys; ++k) {
        text += fmt::format("key_{}", k);
        for (const char* language : kLanguages) {
            if (k % 6 == 0) text += fmt::format(",\"{} text {}, first line[Newline]second line\"", language, k);
            else text += fmt::format(", {} text number {} ", language, k);
        }
        text += '\n';
    }
    return {{"Localization/big.csv", std::move(text)}};
}

void BM_ReadTable(benchmark::State& state) {
    const std::vector<TextResource> resources = big_table();
    for (auto _ : state) {
        auto table = std::make_unique<LocalizationTable>();
        benchmark::DoNotOptimize(read_localization(resources, *table));
        // The game keeps its table for the whole run: freeing it is no part of the reading.
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadTable)->Unit(benchmark::kMillisecond);

void BM_Localize(benchmark::State& state) {
    LocalizationManager::Dictionary.clear();
    read_localization(big_table(), LocalizationManager::Dictionary);
    LocalizationManager::_language = "Persian";
    for (auto _ : state) benchmark::DoNotOptimize(LocalizationManager::Localize("key_2501"));
    LocalizationManager::Dictionary.clear();
    LocalizationManager::_language = "English";
}
BENCHMARK(BM_Localize);

// 40 characters: "the wave begins in 10 seconds, get ready to fight", with diacritics.
void BM_ShapeArabicLine(benchmark::State& state) {
    const std::string line = "\u062A\u064E\u0628\u062F\u0623 \u0627\u0644\u0645\u0648\u062C\u0629 \u0628\u0639\u062F 10 "
                             "\u062B\u0648\u0627\u0646\u064D\u060C \u0627\u0633\u062A\u0639\u062F\u0651 \u0644\u0644\u0642\u062A\u0627\u0644";
    for (auto _ : state) benchmark::DoNotOptimize(shaper::shape(line, false, true));
}
BENCHMARK(BM_ShapeArabicLine);

}  // namespace
}  // namespace tharvos

BENCHMARK_MAIN();
