/*
 * Times writing a large campaign to bytes and reading it back. Both benchmarks reset the world and
 * build the same campaign from fixed numbers, so runs can be compared, and then time only the loop
 * over `state`. The writer also reports the size of the stream, so growth of the format shows up
 * beside the time.
 */
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/serial/serializer.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {
namespace {

constexpr int kLevels = 60;
constexpr int kHeroes = 10;
constexpr int kHousesPerLevel = 12;

/// A campaign late in its course: every island built, every hero with a record of deeds.
CampaignSave LargeCampaign() {
  CampaignSave campaign;
  campaign.seed = 99;
  for (int index = 0; index < kLevels; ++index) {
    auto level = std::make_shared<LevelState>();
    level->nameTerm = fmt::format("LEVEL/NAME/{}", index);
    level->index = index;
    level->seed = index * 31;
    level->width = 6 + index % 6;
    level->height = 1 + index % 4;
    // The clamps make the ends link to themselves: level 0 gets {0, 1} and level 59 gets {58, 59},
    // so each level has two connections.
    level->connections = {std::max(0, index - 1), std::min(kLevels - 1, index + 1)};
    level->houses.emplace();
    for (int house = 0; house < kHousesPerLevel; ++house) {
      level->houses->push_back({.value = static_cast<uint8_t>(house), .xMin = float(house)});
    }
    for (const char* name : {"Pine", "Grass", "Raiders", "Tiles", "Theme"}) {
      level->objectReferences.push_back({LevelObjectReference::Key::Misc, name});
    }
    campaign.levelStates.push_back(level);
  }
  for (int id = 0; id < kHeroes; ++id) {
    auto hero = std::make_shared<HeroDefinition>(id);
    hero->nameTerm = fmt::format("HERO/NAME/{}", id);
    hero->statistics->KilledViking(VikingType::Archer, id);
    campaign.heroes.push_back(hero);
  }
  return campaign;
}

void WriteCampaign(benchmark::State& state) {
  engine::World::Reset();
  CampaignSave campaign = LargeCampaign();
  size_t bytes = 0;
  // Each round overwrites the size, so the counter holds the bytes of one save, not a sum.
  for (auto _ : state) bytes = engine::Serialize(campaign).size();
  state.counters["bytes"] = bytes;
}
BENCHMARK(WriteCampaign)->Unit(benchmark::kMillisecond);

void ReadCampaign(benchmark::State& state) {
  engine::World::Reset();
  CampaignSave campaign = LargeCampaign();
  // Serialized once ahead of the loop, so that the measured time covers reading alone.
  const Bytes stream = engine::Serialize(campaign);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Deserialize<CampaignSave>(stream));
}
BENCHMARK(ReadCampaign)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skerwind
