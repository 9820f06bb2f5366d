#include <charconv>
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
#include "lab/island_trial.h"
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

struct Options {
  int seed = 1;
  int count = 1;
  std::optional<Vec3Int> size;  ///< Else each island takes the next of every size in turn.
  bool church = false;
  std::string tiles;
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
    } else if (flag == "--tiles") {
      options.tiles = value;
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

/// Draws the entered island, as the level builds it, from a three-quarter view above.
void Shoot(Vec3Int size, const std::filesystem::path& file) {
  const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->backgroundColor = Color(0x2F / 255.0f, 0x5D / 255.0f, 0x62 / 255.0f);
  camera->fieldOfView = 30;
  camera->farClip = 200;
  const float reach = static_cast<float>(size.x) * 1.55f + size.y;
  const Vec3 centre(0, size.y * 0.35f, 0);
  camera->transform->SetPosition(centre + Vec3(-0.62f, 0.78f, -0.62f) * reach * 1.25f);
  camera->transform->LookAt(centre);
  Graphics::CaptureScreen().SavePng(file);
  Destroy(camera->sceneObject);
}

/// Builds and enters islands with the game's solver, template and build, one line each.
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
    IslandTrial trial({.seed = seed,
                       .size = size,
                       .minimumBeach = size.x - 3.0f,
                       .coinTarget = size.x,
                       .church = options.church,
                       .tiles = options.tiles});
    const IslandTrial::Result result = trial.Run();
    JsonLine()
        .Add("seed", seed)
        .Add("width", size.x)
        .Add("height", size.y)
        .Add("attempts", result.attempts)
        .Add("rebuilds", result.rebuilds)
        .Add("solveMs", std::round(result.solveMs * 10) / 10)
        .Add("buildMs", std::round(result.buildMs * 10) / 10)
        .Add("spots", result.spots)
        .Add("beach", std::round(result.beach * 100) / 100)
        .Add("houses", result.houses)
        .Add("coins", result.coins)
        .Add("digest", fmt::format("{:016x}", result.digest))
        .Print();
    if (options.shots) {
      Shoot(size, *options.shots / fmt::format("island-{}-{}x{}.png", seed, size.x, size.y));
    }
  }
  World::Reset();
  return Log::ErrorCount() == errorsBefore ? 0 : 1;
}

const RegisterVerb kVerb(
    {"islands", "[--seed S] [--count N] [--size WxH] [--church] [--tiles NAME] [--shots DIR]",
     "Builds and enters N islands with seeds S, S + 43271 and so on, of size WxH or of each size "
     "in turn, with the church when asked and the tile set NAME, as a campaign's levels are built, "
     "and prints for each "
     "its seed, size, solver attempts, rebuilds, solving and building time, spots, beach, houses, "
     "coins and the digest of its layout and walkable mesh. --shots draws each entered island "
     "into DIR as a picture.",
     Islands});

}  // namespace
}  // namespace lab
