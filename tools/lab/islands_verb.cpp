#include <fmt/ranges.h>

#include <filesystem>
#include <map>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/host/window/gl_surface.h"
#include "engine/math/hash.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/island/island_style.h"
#include "game/world/environment/environment_manager.h"
#include "game/world/environment/world_weather.h"
#include "lab/build_digest.h"
#include "lab/campaigns.h"
#include "lab/island_check.h"
#include "lab/island_sheet.h"
#include "lab/island_trial.h"
#include "lab/islands_options.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// Spaces the first seeds of islands apart as a campaign does its levels', so that the attempts of
/// one never repeat those of the next.
constexpr int kSeedSpacing = 43271;

/// A tile of the contact sheet, six of which make a sheet 1920 wide. Each is drawn at twice its
/// size and scaled down, which smooths its edges.
constexpr Vec2Int kTileSize{315, 216};
constexpr int kTileSupersampling = 2;
/// How far the camera stands, in island widths and heights; a tile is seen closer.
constexpr float kShotDistance = 1.05f;
constexpr float kTileDistance = 0.9f;
/// Frames the sky runs before a picture, so that the light is published and rain and snow fall.
constexpr int kSkyFrames = 20;

/// The sky of a level, held at the asked hour, month and weather.
class Sky {
 public:
  explicit Sky(const IslandsOptions& options) {
    manager = Instantiate(Assets::Template<EnvironmentManager>("Environment"));
    manager->daysPerSecond = 0;
    manager->day.SetHour(options.hour == 24 ? 23.99f : options.hour);
    Year year;
    year.SetMonths(static_cast<float>(options.month - 1) + 0.5f);
    manager->yearWithoutCampaign = year;
    manager->BeginLevel();
    if (options.weather) Force(*options.weather);
    // Known by name to the levels whose tile sets name them, as in the island's play scene.
    styles = Instantiate(Assets::FindTemplate("IslandStyles"));
  }
  ~Sky() {
    if (manager) Destroy(manager->sceneObject);
    if (styles) Destroy(styles);
  }

  /// Dresses the island in the style that its tile set names, as a level's set-up does.
  void Style(const std::string& tiles) {
    if (!tiles.empty() && !IslandStyle2::ApplyStyle(tiles, manager->yearWithoutCampaign)) {
      throw UsageError(fmt::format("no island style is called {}", tiles));
    }
  }
  Sky(const Sky&) = delete;
  Sky& operator=(const Sky&) = delete;

 private:
  void Force(ForcedWeather weather) {
    const Ref<WorldWeather> world = WorldWeather::Instance();
    if (!world) throw std::runtime_error("the environment has no weather");
    ForceWeather(*world, manager->day.value, weather);
    world->StartLevel(manager);
  }

  Ref<EnvironmentManager> manager;
  Ref<SceneObject> styles;
};

/// The open sea beyond the island's water, lit as the sea shader lights it at this hour.
Color LitSea() {
  const Vec3 deep(0x2F / 255.0f, 0x5D / 255.0f, 0x62 / 255.0f);
  const PropertySet& globals = ShaderGlobals();
  const Vec3 sunDir(globals.GetVector("_SunDir"));
  const Vec3 ambient(globals.GetVector("_MaxAmbientColor"));
  const float cloudLight = globals.GetVector("_CloudCoverage").z;
  const Vec3 sun = Vec3(globals.GetVector("_SideSunColor")) * (cloudLight > 0 ? cloudLight : 1);
  if (Dot(ambient, ambient) < 1e-4f || Dot(sun, sun) < 1e-4f) return Color(deep.x, deep.y, deep.z);
  const float wrapped = Clamp01(-sunDir.y * 0.6f + 0.4f);
  const Vec3 lit = deep * (ambient * 0.75f + sun * wrapped * 0.5f);
  return Color(lit.x, lit.y, lit.z);
}

/// Draws the entered island, as the level builds it, from a three-quarter view above.
/// `drawCalls` is set to those of the picture's frame.
Image Shoot(Vec3Int size, Vec2Int pictureSize, float distance, int& drawCalls) {
  Screen::ReportSize(pictureSize, false);
  const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->fieldOfView = 30;
  camera->farClip = 200;
  const float reach = static_cast<float>(size.x) * 1.55f + static_cast<float>(size.y);
  // A little towards the camera from the island's middle, which keeps its near cliffs in frame.
  const float near = static_cast<float>(size.x) * -0.1f;
  const Vec3 centre(near, static_cast<float>(size.y) * 0.35f, near);
  camera->transform->SetPosition(centre + Vec3(-0.62f, 0.78f, -0.62f) * reach * distance);
  camera->transform->LookAt(centre);
  for (int i = 0; i < kSkyFrames; ++i) World::RunFrame(1.0f / 30);
  camera->backgroundColor = LitSea();
  Image picture = Graphics::CaptureScreen();
  drawCalls = Graphics::Counts().drawCalls;
  Destroy(camera->sceneObject);
  return picture;
}

/// The most spots an island may have.
constexpr int kMaxSpots = 192;

/// What a checked run found, over all its islands.
struct CheckSummary {
  int islands = 0;
  int unfinished = 0;
  int unwalkable = 0;
  int cracked = 0;
  int crowded = 0;  ///< With more spots than `kMaxSpots`.
  int rebuilt = 0;
  int maxSpots = 0;
  int maxAttempts = 0;

  /// Every island finished, walkable and whole, and fewer than one in ten rebuilt.
  bool Passed() const {
    return unfinished == 0 && unwalkable == 0 && cracked == 0 && crowded == 0 &&
           rebuilt * 10 < std::max(islands, 1);
  }
};

/// One island of a run: a level of the size asked for, or one of a new campaign's.
struct Job {
  IslandTrial::Level level;
  int seed = 0;  ///< Of the solver's first attempt.
  std::optional<int> campaign;
  int index = 0;  ///< Of the level in its campaign.
};

/// Islands of each size in turn, or of the one asked, with the beach and coins that a campaign
/// gives levels of their size.
std::vector<Job> SizeJobs(const IslandsOptions& options) {
  std::vector<Job> jobs;
  for (int i = 0; i < options.count; ++i) {
    const int seed = options.seed + i * kSeedSpacing;
    const Vec3Int size = options.SizeOf(i);
    jobs.push_back({.level = {.seed = seed,
                              .size = size,
                              .minimumBeach = static_cast<float>(size.x) - 3.0f,
                              .coinTarget = size.x,
                              .church = options.church,
                              .tiles = options.TilesOf(i)},
                    .seed = seed});
  }
  return jobs;
}

/// Every level of new campaigns, made by the campaign manager as a new game makes them, each
/// with its own record (size, coins, tiles, church and seeds) and the least beach of its node.
/// The campaigns' own solvers are stopped before the levels are built.
std::vector<Job> CampaignJobs(const IslandsOptions& options) {
  std::vector<Job> jobs;
  CampaignMaker maker;
  for (int c = 0; c < options.count; ++c) {
    const int campaignSeed =
        static_cast<int>(static_cast<uint32_t>(*options.campaign) + static_cast<uint32_t>(c));
    const CampaignReport report = maker.Make(campaignSeed, Difficulty::Normal);
    const Ref<CampaignManager> manager = CampaignManager::Instance();
    std::map<int, float> leastBeach;
    for (const Ref<LevelNode>& node : manager->GetCampaign()->levels) {
      leastBeach[node->Index()] = node->minimumBeach;
    }
    manager->ClearCampaign();
    for (const Shared<LevelState>& level : report.save->levelStates) {
      auto stored = std::make_shared<CampaignSave>();
      stored->seed = report.save->seed;
      stored->prefs = report.save->prefs;
      stored->levelStates.push_back(std::make_shared<LevelState>(*level));
      const uint32_t first =
          static_cast<uint32_t>(report.save->seed) +
          static_cast<uint32_t>(level->index) * static_cast<uint32_t>(kSeedSpacing);
      jobs.push_back({.level = {.size = Vec3Int(level->width, level->height, level->width),
                                .minimumBeach = leastBeach[level->index],
                                .stored = stored},
                      .seed = static_cast<int>(first),
                      .campaign = campaignSeed,
                      .index = level->index});
    }
  }
  return jobs;
}

/// Every tile set asked for must be one that the campaign's levels can be given.
void CheckTileSets(const IslandsOptions& options) {
  if (options.tiles.empty()) return;
  const std::vector<std::string> known = IslandTrial::TileSets();
  for (const std::string& name : options.TileNames()) {
    if (std::ranges::find(known, name) == known.end()) {
      throw UsageError(
          fmt::format("no tile set is called '{}'; known are {}", name, fmt::join(known, ", ")));
    }
  }
}

/// Builds and enters islands with the game's solver, template and build, one line each.
int Islands(std::span<const std::string> arguments) {
  const IslandsOptions options = IslandsOptions::Parse(arguments);
  Content::EnsureMounted();
  CheckTileSets(options);
  Scenes::Load("Modules");
  const int errorsBefore = Log::ErrorCount();
  std::optional<Sky> sky;
  std::optional<ContactSheet> sheet;
  if (options.Draws()) {
    OpenOffScreenDevice();
    if (options.shots) std::filesystem::create_directories(*options.shots);
    sky.emplace(options);
  }

  const std::vector<Job> jobs = options.campaign ? CampaignJobs(options) : SizeJobs(options);
  if (options.sheet) sheet.emplace(static_cast<int>(jobs.size()), kTileSize);
  CheckSummary summary;
  for (size_t i = 0; i < jobs.size(); ++i) {
    // What the last island left to be destroyed goes at the end of a frame, as in the game; a
    // long run that drew nothing would otherwise run out of objects.
    if (i > 0 && !options.Draws()) World::RunFrame(1.0f / 30);
    const Job& job = jobs[i];
    const int seed = job.seed;
    const Vec3Int size = job.level.size;
    IslandTrial trial(job.level);
    IslandTrial::Result result;
    if (options.check) {
      ++summary.islands;
      try {
        result = trial.Run();
      } catch (const std::exception& error) {
        ++summary.unfinished;
        JsonLine error_line;
        if (job.campaign) error_line.Add("campaign", *job.campaign).Add("level", job.index);
        error_line.Add("seed", seed)
            .Add("width", size.x)
            .Add("height", size.y)
            .AddRaw("finished", "false")
            .Add("error", error.what())
            .Print();
        continue;
      }
    } else {
      result = trial.Run();
    }
    JsonLine line;
    if (job.campaign) line.Add("campaign", *job.campaign).Add("level", job.index);
    line.Add("seed", seed)
        .Add("width", size.x)
        .Add("height", size.y)
        .Add("attempts", result.attempts)
        .Add("rebuilds", result.rebuilds)
        .Add("solveMs", std::round(result.solveMs * 10) / 10)
        .Add("buildMs", std::round(result.buildMs * 10) / 10)
        .Add("spots", result.spots)
        .Add("beach", std::round(result.beach * 100) / 100)
        .Add("houses", result.houses)
        .Add("coins", result.coins);
    if (options.bits) {
      // The attempts and each part of the build, and the digest of them all.
      const BuildDigest parts = BuildDigest::Of(*trial.island());
      const auto hex = [](uint64_t value) { return fmt::format("{:016x}", value); };
      line.Add("meshBits", hex(parts.meshes))
          .Add("windBits", hex(parts.wind))
          .Add("lightBits", hex(parts.light))
          .Add("spotBits", hex(parts.spots))
          .Add("walkableBits", hex(parts.walkable))
          .Add("digest", hex(HashCombine(Hash(result.attempts), parts.Whole())));
    } else {
      line.Add("digest", fmt::format("{:016x}", result.digest));
    }
    if (options.check) {
      const IslandCheck check = IslandCheck::Of(*trial.island(), *result.layout);
      line.Add("landings", check.landings)
          .AddRaw("walkable", check.Walkable() ? "true" : "false")
          .Add("unwalkable", check.unwalkable)
          .Add("cracks", check.Cracks())
          .Add("navCracks", check.navCracks)
          .Add("colliderCracks", check.colliderCracks);
      if (!result.breaks.empty())
        line.Add("breaks", fmt::format("{}", fmt::join(result.breaks, "; ")));
      if (!check.Walkable()) ++summary.unwalkable;
      if (check.Cracks() > 0) ++summary.cracked;
      if (result.spots > kMaxSpots) ++summary.crowded;
      if (result.rebuilds > 0) ++summary.rebuilt;
      summary.maxSpots = std::max(summary.maxSpots, result.spots);
      summary.maxAttempts = std::max(summary.maxAttempts, result.attempts);
    }
    int drawCalls = 0;
    if (sky) sky->Style(job.level.tiles);
    if (options.shots) {
      const std::string name = fmt::format("island-{}-{}x{}", seed, size.x, size.y);
      Shoot(size, options.shotSize, kShotDistance, drawCalls)
          .SavePng(*options.shots / (name + ".png"));
      // The level's atlas, as the campaign map cuts its picture from it.
      result.thumbnail.SavePng(*options.shots / (name + "-atlas.png"));
    }
    if (sheet) {
      int tileCalls = 0;
      sheet->Place(static_cast<int>(i),
                   Shoot(size, kTileSize * kTileSupersampling, kTileDistance, tileCalls),
                   fmt::format("{}x{}  #{}", size.x, size.y, seed));
      if (!options.shots) drawCalls = tileCalls;
    }
    if (options.Draws()) line.Add("drawCalls", drawCalls);
    line.Print();
  }
  if (sheet) sheet->Picture().SavePng(*options.sheet);
  if (options.check) {
    JsonLine()
        .AddRaw("summary", "true")
        .Add("islands", summary.islands)
        .Add("unfinished", summary.unfinished)
        .Add("unwalkable", summary.unwalkable)
        .Add("cracked", summary.cracked)
        .Add("crowded", summary.crowded)
        .Add("rebuilt", summary.rebuilt)
        .Add("maxSpots", summary.maxSpots)
        .Add("maxAttempts", summary.maxAttempts)
        .AddRaw("passed", summary.Passed() ? "true" : "false")
        .Print();
  }
  sky.reset();
  World::Reset();
  const bool passed = !options.check || summary.Passed();
  return Log::ErrorCount() == errorsBefore && passed ? 0 : 1;
}

const RegisterVerb kVerb(
    {"islands",
     "[--seed S] [--count N] [--size WxH] [--church] [--tiles NAME,...] [--check] [--bits] "
     "[--shots DIR] [--shot-size WxH] [--sheet FILE.png] [--hour H] [--month M] "
     "[--weather clear|rain|snow] "
     "[--campaign SEED]",
     "Builds and enters N islands with seeds S, S + 43271 and so on, of size WxH or of each\n"
     "size in turn, with the church when asked and the tile sets NAME (Meadow, Heath, Skerry or\n"
     "Cliffs; several, separated by commas, are taken in turn), as a campaign's levels are\n"
     "built, and prints for each its seed, size, solver attempts, rebuilds, solving and\n"
     "building time, spots, beach, houses, coins and the digest of its layout and walkable\n"
     "mesh. --bits digests instead the attempts and every bit that the build and entry made:\n"
     "the meshes, the wind, the light bake, the spots' fields and outlines and the walkable\n"
     "mesh, each also on its own. --shots draws each entered island into DIR as a picture (of\n"
     "--shot-size WxH pixels, 1600x1000 unless asked), and --sheet all of them into one\n"
     "picture, six to a "
     "row, each with its size and seed. The pictures are lit at hour H (0 to 24, 10 unless\n"
     "asked) of month M (1 to 12, 6 unless asked), whose season draws the weather unless\n"
     "--weather forces a clear sky, rain or lying and falling snow. --check walks the walkable\n"
     "mesh from every landing position and adds whether each house and spot is reached\n"
     "(walkable), and the edges where two modules meet that have no partner in the other's\n"
     "walkable mesh or ground collider (cracks); a last line sums the run up and it fails unless\n"
     "every island finished, walkable, uncracked and with at most 192 spots, and fewer than one\n"
     "in ten were rebuilt. --campaign SEED takes instead every level of N new campaigns of\n"
     "seeds SEED, SEED + 1 and so on, each with its own record, and adds the campaign and level\n"
     "to each line.",
     Islands});

}  // namespace
}  // namespace lab
