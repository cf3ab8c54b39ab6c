// The cost of turning the game's whole store into its file text and back: the nine settings
// keys and a saved game of about 10 KB for each of the four variants, as after a long session.

#include <benchmark/benchmark.h>

#include <string>

#include "game/storage/PrefsFormat.h"
#include "game/storage/PrefsJson.h"

namespace {

// A pretty-printed saved game in the shape the game writes, padded with cells to ~10 KB.
std::string SavedGame(int variant) {
  std::string text = "{\n    \"score\": " + std::to_string(1000 + variant) + ",\n    \"countStep\": 3,\n"
                     "    \"countTimeLeft\": 87.5,\n    \"cells\": [\n";
  for (int cell = 0; text.size() < 9800; ++cell) {
    if (cell > 0) text += ",\n";
    text += "        {\n            \"i\": " + std::to_string(cell / 10) + ",\n            \"j\": " +
            std::to_string(cell % 10) + ",\n            \"idSprite\": " + std::to_string(cell % 6) +
            ",\n            \"status\": 1,\n            \"count\": 0,\n            \"addTime\": 0\n        }";
  }
  text += "\n    ],\n    \"blocks\": [\n        {\n            \"id\": 4,\n            \"idPosInBot\": 0,\n"
          "            \"idTypeJewel\": 2\n        }\n    ]\n}";
  return text;
}

Utilities::PrefsTable GameStore() {
  Utilities::PrefsTable table;
  table.emplace("BlockVantorblock3d_key_sound", std::int32_t{1});
  table.emplace("BlockVantorblock3d_key_music", std::int32_t{0});
  table.emplace("BlockVantorblock_vantor_help", std::int32_t{4});
  table.emplace("BlockVantorblock_tip_boomb", true);
  table.emplace("BlockVantorblock_tip_time", false);
  table.emplace("BEST0808", std::int32_t{15120});
  table.emplace("BEST0808R", std::int32_t{8640});
  table.emplace("BEST", std::int32_t{23400});
  table.emplace("BEST0808B", std::int32_t{4320});
  table.emplace("MapData0808", SavedGame(8));
  table.emplace("MapData0808R", SavedGame(9));
  table.emplace("MapData", SavedGame(10));
  table.emplace("MapData0808B", SavedGame(11));
  return table;
}

void BM_SerializeDeserialize(benchmark::State& state) {
  const Utilities::PrefsTable table = GameStore();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = Utilities::Serialize(table);
    Utilities::PrefsTable back = Utilities::Deserialize(text);
    benchmark::DoNotOptimize(back);
    bytes = text.size();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeDeserialize)->Unit(benchmark::kMicrosecond);

// A damaged or hostile file of 10 MB must still load in well under a second.
void BM_DeserializeTenMegabytes(benchmark::State& state) {
  std::string text = "small : 1 : System.Int32 ; huge : " + std::string(10 * 1024 * 1024, 'x') + " : System.String";
  for (auto _ : state) {
    Utilities::PrefsTable back = Utilities::Deserialize(text);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_DeserializeTenMegabytes)->Unit(benchmark::kMillisecond);

// A dump must grow linearly with the number of keys: per-key time stays flat across the range.
void BM_DumpManyKeys(benchmark::State& state) {
  Utilities::PrefsTable table;
  for (int k = 0; k < state.range(0); ++k) table.emplace("key" + std::to_string(k), std::int32_t{k});
  for (auto _ : state) benchmark::DoNotOptimize(Utilities::DumpPrefsJson(table));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DumpManyKeys)->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond);

// A damaged file of 5 MB made of short broken entries: reading it logs a handful of lines.
void BM_DeserializeDamaged(benchmark::State& state) {
  std::string text;
  while (text.size() < 5u * 1024 * 1024) text += "k : 1 ; ";
  for (auto _ : state) benchmark::DoNotOptimize(Utilities::Deserialize(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_DeserializeDamaged)->Unit(benchmark::kMillisecond);

}  // namespace
