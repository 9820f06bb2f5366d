#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/math/vector.h"
#include "lab/forced_weather.h"

namespace lab {

/// What `islands` is asked to do.
struct IslandsOptions {
  static constexpr int kMinWidth = 6, kMaxWidth = 11, kMinHeight = 1, kMaxHeight = 4;

  int seed = 1;
  int count = 1;
  std::optional<engine::Vec3Int> size;  ///< Else each island takes the next of every size in turn.
  bool church = false;
  bool check = false;  ///< Proves each island walkable and uncracked, and sums the run up.
  /// Digests the attempts and every bit that the build and entry made, in place of the layout.
  bool bits = false;
  /// The tile sets that pick the islands' styles, separated by commas and taken in turn; none
  /// keeps the plain kit.
  std::string tiles;
  std::optional<std::filesystem::path> shots;  ///< A picture of each island goes here.
  engine::Vec2Int shotSize{1600, 1000};        ///< Of each of those pictures, in pixels.
  std::optional<std::filesystem::path> sheet;  ///< One picture of them all goes here.
  float hour = 10;                             ///< Of the environment's clock, 0 to 24.
  int month = 6;                               ///< 1 to 12; the weather of the season follows.
  std::optional<ForcedWeather> weather;        ///< Else the season draws it.
  /// Every level of `count` new campaigns from this seed on, in place of islands of one size.
  std::optional<int> campaign;

  /// Throws `UsageError` on a flag or value that is not understood.
  static IslandsOptions Parse(std::span<const std::string> arguments);

  /// The size of the island at `index` of the run.
  engine::Vec3Int SizeOf(int index) const;
  /// The tile sets asked for, in turn; none when `tiles` is empty.
  std::vector<std::string> TileNames() const;
  /// The tile set of the island at `index` of the run.
  std::string TilesOf(int index) const;
  bool Draws() const { return shots || sheet; }
};

}  // namespace lab
