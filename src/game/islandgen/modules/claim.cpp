/*
 * Turns a catalogue cell into a claim under one set of transform settings, and boils each of its
 * six sides down to an integer key. Corners, sides and edges are first carried through the matrix;
 * sides left without edges are then classified by their corners. A side that the surface crosses
 * gets a text of its edges and corner flags, which is hashed, while the other modes serve as their
 * own keys. Everything in that text is measured from the face's centre, so two cells that meet
 * there can produce the same one.
 */
#include "game/islandgen/modules/claim.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <array>

#include "engine/math/hash.h"
#include "game/islandgen/modules/transform_settings.h"

namespace skerwind {
namespace {

constexpr float kCloseSqrDistance = 0.0001f;
constexpr float kPositionPrecision = 100;

/// The side that faces along `direction`, if any does.
std::optional<int> SideFacing(Vec3 direction) {
  // Rounding absorbs the small errors of a rotation. A slanted direction such as (0.7, 0, 0.7)
  // rounds to (1, 0, 1), which is no side.
  const auto found = std::ranges::find(Constants::directions, RoundToInt(direction));
  if (found == Constants::directions.end()) return std::nullopt;
  return found - Constants::directions.begin();
}

Vec3 FaceCenter(int side) { return Vec3(Constants::directions[side]) * 0.5f; }

}  // namespace

Claim::Claim(const catalogue::Cell& cell, const TransformSettings& settings) {
  const Mat4 matrix = settings.Matrix();
  // The mapping steps rely on this order: `MapSides` marks internal sides over the standard
  // default, and `MapEdge` then drops the edges that fall on them. `ClassifyEmptySide` needs both
  // the mapped corners and the finished edge lists.
  mode.fill(Mode::Standard);
  pos = RoundToInt(MultiplyPoint(matrix, cell.pos));
  MapCorners(cell, matrix);
  MapSides(cell, matrix);
  for (const catalogue::Edge& edge : cell.edges) MapEdge(edge, matrix, settings.GetFlipped());

  for (int side = 0; side < Constants::sideCount; ++side) {
    if (edges[side].empty() && mode[side] != Mode::Internal) ClassifyEmptySide(side);
    const bool standard = mode[side] == Mode::Standard;
    keyStrings[side] = standard ? StandardKeyString(side) : EnumName(mode[side]);
    keys[side] = standard ? HashCode(keyStrings[side]) : static_cast<int>(mode[side]);
  }

  for (int corner = 0; corner < Constants::cornerCount; ++corner) {
    // Solid corners count backwards, so the sum points out of the solid. With the four lower
    // corners solid it is (0, 4, 0), which normalizes to straight up.
    normal += cornersInside[corner] ? -Constants::corners[corner] : Constants::corners[corner];
  }
  normal = Normalized(normal);
}

Claim Claim::CopyShape(const Claim& source) {
  Claim copy;
  copy.keys = source.keys;
  copy.cornersInside = source.cornersInside;
  return copy;
}

std::string Claim::GetPositionString(Vec3 position) {
  return VectorText(position * kPositionPrecision);
}

std::string Claim::GetNormalString(Vec3 normal, float multiplier) {
  return VectorText(normal * multiplier);
}

int Claim::GetSumKey() const {
  // The position is part of the hash so that the same shape in another cell of the module counts
  // as different.
  return HashCode(fmt::format("{}_{}", fmt::join(keys, "_"), VectorText(Vec3(pos))));
}

void Claim::MapCorners(const catalogue::Cell& cell, const Mat4& matrix) {
  for (int from = 0; from < Constants::cornerCount; ++from) {
    const Vec3 turned = MultiplyVector(matrix, Constants::corners[from]);
    for (int to = 0; to < Constants::cornerCount; ++to) {
      // Turned corners carry rounding errors, so they are matched by distance: the squared limit
      // of 0.0001 allows 0.01. A corner that nothing lands on keeps its flag of false.
      if (SqrDistance(turned, Constants::corners[to]) < kCloseSqrDistance) {
        cornersInside[to] = cell.corners[from].inside;
      }
    }
  }
}

void Claim::MapSides(const catalogue::Cell& cell, const Mat4& matrix) {
  // Under a scale that folds two cell sides onto one, the first of them is the one that counts.
  std::array<bool, Constants::sideCount> mapped{};
  for (int from = 0; from < Constants::sideCount; ++from) {
    const auto to = SideFacing(MultiplyVector(matrix, Vec3(Constants::directions[from])));
    if (!to || mapped[*to]) continue;
    mapped[*to] = true;
    if (cell.internalSide[from]) mode[*to] = Mode::Internal;
    navigable[*to] = cell.navigable[from];
  }
  anyNavigable = std::ranges::any_of(navigable, [](bool side) { return side; });
}

void Claim::MapEdge(const catalogue::Edge& edge, const Mat4& matrix, bool flipped) {
  const auto side = SideFacing(MultiplyVector(matrix, edge.side));
  // Only `Standard` and `Internal` can occur at this point, so this drops edges between cells of
  // the same module and those whose side no longer faces along an axis.
  if (!side || mode[*side] != Mode::Standard) return;

  catalogue::Edge& mapped = edges[*side].emplace_back(edge);
  // Edge ends are relative to the cell's centre, so the matrix is applied without its translation.
  // Taking off the face's centre makes both neighbours agree: (0.5, 0, 0) on the +x side and
  // (-0.5, 0, 0) on the -x side both become zero. A flipped orientation swaps the two ends.
  mapped.v0 = MultiplyVector(matrix, edge.GetVertex(flipped)) - FaceCenter(*side);
  mapped.v1 = MultiplyVector(matrix, edge.GetVertex(!flipped)) - FaceCenter(*side);
  mapped.normal = MultiplyVector(matrix, edge.normal);
  mapped.side = Vec3(Constants::directions[*side]);

  const std::string start = GetPositionString(mapped.v0);
  const std::string end = GetPositionString(mapped.v1);
  // Putting the smaller text first makes the name independent of the direction in which the edge
  // was drawn.
  mapped.name = fmt::format("{{{}{}{}{}}}", std::min(start, end), std::max(start, end),
                            GetNormalString(mapped.normal, edge.normalPrecision), edge.extraString);
}

void Claim::ClassifyEmptySide(int side) {
  constexpr int kCornersOnASide = 4;
  int inside = 0;
  for (int corner = 0; corner < Constants::cornerCount; ++corner) {
    inside += Constants::IsCornerOnSide(corner, side) && cornersInside[corner];
  }
  // One to three solid corners leave the side `Standard` although it has no edges, and its key
  // then rests on the corner flags.
  if (inside == kCornersOnASide) mode[side] = Mode::Inside;
  if (inside == 0) mode[side] = Mode::Outside;
}

std::string Claim::StandardKeyString(int side) const {
  std::vector<std::string_view> names;
  for (const catalogue::Edge& edge : edges[side]) names.push_back(edge.name);
  // Sorted so that the order in which a cell lists its edges does not change the key.
  std::ranges::sort(names);

  std::string text = fmt::format("{}{}", names.size(), fmt::join(names, ""));
  for (int corner = 0; corner < Constants::cornerCount; ++corner) {
    if (!Constants::IsCornerOnSide(corner, side)) continue;
    // Doubling gives whole numbers. Corner 7 on the +z side and corner 3 on the -z side, which
    // touch when two cells meet, both come out as (1, 1, 0).
    text += VectorText((Constants::corners[corner] - FaceCenter(side)) * 2.0f);
    text += cornersInside[corner] ? "True" : "False";
  }
  return text;
}

}  // namespace skerwind
