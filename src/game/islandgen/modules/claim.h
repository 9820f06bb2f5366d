#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "game/islandgen/modules/cell.h"

namespace skerwind {

struct TransformSettings;

/// One cell of a module in one orientation. Two cells may be neighbours when the keys of their
/// facing sides are equal.
class Claim {
 public:
  enum class Mode {
    Outside,   ///< Open air.
    Inside,    ///< Buried in the solid.
    Internal,  ///< Between two cells of the module.
    Standard,  ///< Crossed by the surface.
  };

  template <class T>
  using BySide = std::array<T, Constants::sideCount>;

  Claim() = default;
  Claim(const catalogue::Cell& cell, const TransformSettings& settings);
  /// Takes the keys and the corner flags, and nothing else.
  static Claim CopyShape(const Claim& source);

  static std::string GetPositionString(Vec3 position);
  static std::string GetNormalString(Vec3 normal, float multiplier);
  /// A hash of the keys and the position.
  int GetSumKey() const;

  Vec3Int pos{0};
  /// Hashes at first; once the catalogue is prepared, indices below its `maxKeyCount`.
  BySide<int> keys{};
  std::array<bool, Constants::cornerCount> cornersInside{};
  BySide<bool> navigable{};
  bool anyNavigable = false;
  BySide<Mode> mode{};
  Vec3 normal{0};            ///< From the solid corners to the empty ones; zero if all agree.
  Vec3 navigationNormal{0};  ///< The sum of the navigable sides' directions.
  BySide<std::vector<catalogue::Edge>> edges;
  BySide<std::string> keyStrings;

 private:
  void MapCorners(const catalogue::Cell& cell, const Mat4& matrix);
  void MapSides(const catalogue::Cell& cell, const Mat4& matrix);
  void MapEdge(const catalogue::Edge& edge, const Mat4& matrix, bool flipped);
  void ClassifyEmptySide(int side);
  std::string StandardKeyString(int side) const;
};

}  // namespace skerwind
