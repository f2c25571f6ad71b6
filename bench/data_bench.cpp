// Table lookups and the save round trip.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/survivor_enemy_data_textasset.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"
#include "platform/files.hpp"
#include "save/player_data.hpp"

using namespace game_library;

// Times two ways of fetching one enemy_data record, uncached and through table_record, and then a
// player_data load, change and save; the table text is read and the save directory prepared before
// the timed loops.
static void table_lookup_parse(benchmark::State& s) {
  std::string text = table_files::survivor_table("enemy_data");
  for (auto _ : s)
    benchmark::DoNotOptimize(table_record_uncached<survivor_enemy_data_textasset>(text, 3, "enemy_data"));
}
BENCHMARK(table_lookup_parse)->Unit(benchmark::kMicrosecond);

// Passes the same text, number and table name as the uncached benchmark, so the two times differ
// only by the lookup call.
static void table_lookup_cached(benchmark::State& s) {
  std::string text = table_files::survivor_table("enemy_data");
  for (auto _ : s) benchmark::DoNotOptimize(table_record<survivor_enemy_data_textasset>(text, 3, "enemy_data"));
}
BENCHMARK(table_lookup_cached)->Unit(benchmark::kMicrosecond);

static void save_roundtrip(benchmark::State& s) {
  // The process id in the name keeps benchmark processes running at once out of each other's
  // saves.
  auto dir = std::filesystem::temp_directory_path() / ("ringfall_bench_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  platform::files::set_persistent_data_path(dir);
  // Saved once untimed, so the first timed load follows a save just as the later ones do.
  player_data::save(player_data{});
  for (auto _ : s) {
    player_data p = player_data::load();
    p.glod_coin += 1;
    player_data::save(p);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(save_roundtrip)->Unit(benchmark::kMicrosecond);
