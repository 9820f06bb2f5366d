#include <charconv>
#include <chrono>

#include <filesystem>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/core/lifetime.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/host/window/gl_surface.h"
#include "engine/math/hash.h"
#include "game/foundation/threads/thread_worker.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/pipeline/mesh_merger2.h"
#include "game/islandgen/solver/multi_wave.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

constexpr int kMinWidth = 6, kMaxWidth = 11, kMinHeight = 1, kMaxHeight = 4;
/// Spaces the first seeds of islands apart as a campaign does its levels', so that the attempts of
/// one never repeat those of the next.
constexpr int kSeedSpacing = 43271;
constexpr std::chrono::microseconds kPoll(100);

struct Options {
  int seed = 1;
  int count = 1;
  std::optional<Vec3Int> size;  ///< Else each island takes the next of every size in turn.
  bool church = false;
  std::optional<std::filesystem::path> shots;  ///< A picture of each island goes here.
};

/// The size of a full picture of an island.
constexpr Vec2Int kShotSize{1600, 1000};

int ParseNumber(std::string_view text, std::string_view what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw UsageError(fmt::format("{} must be a whole number, not '{}'", what, text));
  }
  return value;
}

Vec3Int ParseSize(std::string_view text) {
  const size_t cross = text.find('x');
  if (cross == std::string_view::npos) throw UsageError("a size is written WxH, as 8x2");
  const int width = ParseNumber(text.substr(0, cross), "a width");
  const int height = ParseNumber(text.substr(cross + 1), "a height");
  if (width < kMinWidth || width > kMaxWidth || height < kMinHeight || height > kMaxHeight) {
    throw UsageError(fmt::format("islands are {} to {} wide and {} to {} high", kMinWidth,
                                 kMaxWidth, kMinHeight, kMaxHeight));
  }
  return {width, height, width};
}

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--church") {
      options.church = true;
      continue;
    }
    if (i + 1 == arguments.size()) throw UsageError(fmt::format("{} needs a value", flag));
    const std::string& value = arguments[++i];
    if (flag == "--seed") {
      options.seed = ParseNumber(value, "the seed");
    } else if (flag == "--count") {
      options.count = ParseNumber(value, "the count");
    } else if (flag == "--size") {
      options.size = ParseSize(value);
    } else if (flag == "--shots") {
      options.shots = value;
    } else {
      throw UsageError(fmt::format("islands knows no {}", flag));
    }
  }
  if (options.count < 1) throw UsageError("the count must be at least 1");
  return options;
}

Vec3Int SizeOf(const Options& options, int index) {
  if (options.size) return *options.size;
  constexpr int kWidths = kMaxWidth - kMinWidth + 1;
  constexpr int kSizes = kWidths * (kMaxHeight - kMinHeight + 1);
  const int size = index % kSizes;
  const int width = kMinWidth + size % kWidths;
  return {width, kMinHeight + size / kWidths, width};
}

/// The same layout gives the same digest on any machine.
uint64_t Digest(const SavedWave& layout) {
  uint64_t digest = 0;
  for (const SavedWave::SavedModule& placed : layout.dominos) {
    digest = HashCombine(digest, Hash(std::string_view(placed.orientedModule->name)));
    digest = HashCombine(digest, Hash(RoundToInt(placed.offset)));
  }
  return digest;
}

/// Builds the island's meshes as the level does and draws it from a three-quarter view above.
void Shoot(const SavedWave& layout, Vec3Int size, const std::filesystem::path& file) {
  const Ref<SceneObject> island = SceneObject::Create("Island");
  for (const char* material : {"IslandLand", "IslandWater"}) {
    const Ref<SceneObject> part = SceneObject::Create(material);
    part->transform->SetParent(island->transform);
    const Ref<MeshMerger2> merger = part->AddComponent<MeshMerger2>();
    merger->srcMaterial = Assets::Get<Material>(material);
    merger->tangentMode = MeshMerger2::TangentMode::SoftNormals;
    merger->Process(layout).Finish();
  }
  // The houses and whatever else the pieces copy onto the island.
  layout.Reconstruct(island->transform).Finish();
  const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->backgroundColor = Color(0x2F / 255.0f, 0x5D / 255.0f, 0x62 / 255.0f);
  camera->fieldOfView = 30;
  camera->farClip = 200;
  const float reach = static_cast<float>(size.x) * 1.55f + size.y;
  const Vec3 centre(0, size.y * 0.35f, 0);
  camera->transform->SetPosition(centre + Vec3(-0.62f, 0.78f, -0.62f) * reach * 1.25f);
  camera->transform->LookAt(centre);
  Graphics::CaptureScreen().SavePng(file);
  Destroy(island);
  Destroy(camera->sceneObject);
}

int CountHouses(const SavedWave& layout) {
  return std::ranges::count_if(layout.dominos,
                               [](const auto& placed) { return placed.placement->IsHouse(); });
}

/// Lays out islands with the game's solver and catalogue, one line each.
int Islands(std::span<const std::string> arguments) {
  const Options options = ParseOptions(arguments);
  Content::EnsureMounted();
  Scenes::Load("Modules");
  const int errorsBefore = Log::ErrorCount();
  if (options.shots) {
    OpenOffScreenDevice();
    Screen::ReportSize(kShotSize, false);
    std::filesystem::create_directories(*options.shots);
  }

  for (int i = 0; i < options.count; ++i) {
    const int seed = options.seed + i * kSeedSpacing;
    const Vec3Int size = SizeOf(options, i);
    // Of the size of the levels that a campaign gives such an island.
    const float minimumBeach = size.x - 3.0f;
    const int coinTarget = size.x;
    std::vector<std::string> tiles;
    if (options.church) tiles.push_back("Checkpoint");

    // On a worker thread of its own, as the campaign's islands are.
    const auto start = std::chrono::steady_clock::now();
    auto wave = std::make_shared<MultiWave>(fmt::format("Island {}", seed), size, seed, 0,
                                            minimumBeach, coinTarget, tiles);
    ThreadWorker worker(IslandGenerator::GenerationRoutine(wave, wave->name), wave->name);
    while (!worker.IsCompleted()) std::this_thread::sleep_for(kPoll);
    const std::chrono::duration<double, std::milli> solve =
        std::chrono::steady_clock::now() - start;
    if (worker.Exceptioned()) return 1;

    JsonLine()
        .Add("seed", seed)
        .Add("width", size.x)
        .Add("height", size.y)
        .Add("attempts", wave->broke + 1)
        .Add("solveMs", std::round(solve.count() * 10) / 10)
        .Add("houses", CountHouses(*wave->savedWave))
        .Add("coins", wave->coinCount)
        .Add("digest", fmt::format("{:016x}", Digest(*wave->savedWave)))
        .Print();
    if (options.shots) {
      Shoot(*wave->savedWave, size,
            *options.shots / fmt::format("island-{}-{}x{}.png", seed, size.x, size.y));
    }
  }
  World::Reset();
  return Log::ErrorCount() == errorsBefore ? 0 : 1;
}

const RegisterVerb kVerb(
    {"islands", "[--seed S] [--count N] [--size WxH] [--church] [--shots DIR]",
     "Lays out N islands with seeds S, S + 43271 and so on, of size WxH or of each size in turn, "
     "with the church when "
     "asked, and prints for each its seed, size, attempts, solving time, houses, coins and the "
     "digest of its layout. --shots draws each island into DIR as a picture.",
     Islands});

}  // namespace
}  // namespace lab
