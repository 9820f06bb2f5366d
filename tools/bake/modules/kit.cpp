#include "kit.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>

namespace bake {
namespace {

/// The name of a cell's class: the greatest of its patterns under turns and mirrors.
std::string Canonical(const std::string& pattern) {
  std::string best;
  for (const bool mirrored : {false, true}) {
    std::string ring = pattern;
    if (mirrored) std::ranges::reverse(ring);
    for (int turn = 0; turn < 4; ++turn) {
      best = std::max(best, ring);
      std::ranges::rotate(ring, ring.begin() + 1);
    }
  }
  return best;
}

/// Two ground columns that meet only at a point would look joined to the solver.
bool HasOnlyDiagonalGround(const std::string& pattern) {
  const auto ground = [&](int i) { return pattern[i] == '1'; };
  const int count = std::ranges::count(pattern, '1');
  return count == 2 && ((ground(0) && ground(2)) || (ground(1) && ground(3)));
}

std::vector<std::string> CellClasses() {
  std::set<std::string, std::greater<>> classes;
  for (int code = 0; code < 81; ++code) {
    std::string pattern;
    for (int i = 0, rest = code; i < 4; ++i, rest /= 3)
      pattern += static_cast<char>('0' + rest % 3);
    if (!HasOnlyDiagonalGround(pattern)) classes.insert(Canonical(pattern));
  }
  return {classes.begin(), classes.end()};
}

/// One layer, from rows of columns written from -z to +z.
ColumnGrid Flat(const std::vector<std::string>& rows) {
  ColumnGrid grid(1);
  for (const std::string& row : rows) {
    auto& columns = grid[0].emplace_back();
    for (int x = 0; x < std::ssize(row); ++x) columns.push_back(ParseColumn(row.at(x)));
  }
  return grid;
}

/// Two cells wide, deep and high, climbing one level towards +z. The low row is ground on the
/// lower layer and the high row ground on the upper one. Each side column of the middle row is low
/// or high; the middle one is low.
ColumnGrid Ramp(bool leftHigh, bool rightHigh) {
  const auto column = [](bool high, int layer) {
    if (layer == 0) return high ? Column::Solid : Column::Ground;
    return high ? Column::Ground : Column::Empty;
  };
  ColumnGrid grid(2);
  for (int layer = 0; layer < 2; ++layer) {
    const std::array<std::array<bool, 3>, 3> high{
        {{false, false, false}, {leftHigh, false, rightHigh}, {true, true, true}}};
    for (const auto& row : high) {
      auto& columns = grid[layer].emplace_back();
      for (const bool h : row) columns.push_back(column(h, layer));
    }
  }
  return grid;
}

/// A sea cliff `layers` high with ground on its top at -z, down which a stream falls into the sea.
ColumnGrid Waterfall(int layers) {
  ColumnGrid grid;
  for (int layer = 0; layer < layers; ++layer) {
    grid.push_back(SingleCell(layer + 1 < layers ? "2200" : "1100")[0]);
  }
  return grid;
}

/// A copy of a piece under another name, which a tile set weighs for its own islands.
Shape Copy(const std::vector<Shape>& kit, const std::string& style, const std::string& name) {
  const auto found = std::ranges::find(kit, name, &Shape::name);
  if (found == kit.end()) throw std::invalid_argument("the kit has no piece called " + name);
  Shape copy = *found;
  copy.name = style + name;
  return copy;
}

Shape House(std::string name, std::string house, int coins, bool longHouse) {
  Shape shape =
      MakeShape(std::move(name), longHouse ? Flat({"111", "111"}) : SingleCell("1111"), Water::Dry);
  shape.coins = coins;
  shape.house = std::move(house);
  return shape;
}

constexpr int kShapes = 3;

/// Pieces one layer high whose ground has an outline or a surface to vary: not the air, the sea,
/// solid rock, the climbs, the falls and the arches, whose parts must meet what they carry.
bool HasShapes(const Shape& shape) {
  if (shape.isNull || shape.columns.size() != 1 || shape.ramp || shape.arch || shape.waterfall ||
      shape.coins > 0) {
    return false;
  }
  bool open = false, ground = false;
  for (const auto& row : shape.columns[0]) {
    for (const Column column : row) {
      open |= column == Column::Empty;
      ground |= column == Column::Ground || column == Column::Crag;
    }
  }
  return ground || (open && shape.name != "Sea");
}

}  // namespace

std::vector<Shape> MakeKit() {
  std::vector<Shape> kit;
  const std::vector<std::string> classes = CellClasses();
  for (const std::string& pattern : classes) {
    const bool air = pattern == "0000";
    Shape& shape =
        kit.emplace_back(MakeShape(air ? "Air" : "Dry" + pattern, SingleCell(pattern), Water::Dry));
    shape.isNull = air;
  }
  for (const std::string& pattern : classes) {
    if (pattern.find('0') == std::string::npos) continue;
    kit.push_back(
        MakeShape(pattern == "0000" ? "Sea" : "Wet" + pattern, SingleCell(pattern), Water::Wet));
  }
  // Rocks on the ground give coasts that are not beach, and flat tops some relief.
  for (std::string pattern : classes) {
    if (pattern.find('2') == std::string::npos) continue;
    std::ranges::replace(pattern, '2', 'C');
    kit.push_back(MakeShape("Crag" + pattern, SingleCell(pattern), Water::Wet));
  }
  for (const auto& [name, left, right] :
       {std::tuple{"RampGentle", false, false}, std::tuple{"RampSkewed", false, true},
        std::tuple{"RampSteep", true, true}}) {
    kit.push_back(MakeShape(name, Ramp(left, right), Water::Dry));
    kit.back().ramp = true;
  }
  kit.push_back(MakeShape("Headland", Flat({"000", "1C1", "111"}), Water::Wet));
  kit.push_back(MakeShape("Spur", Flat({"000", "1C1", "1C1", "1C1", "111"}), Water::Wet));
  // Stone steps climb as the ramps do, straight up or cut into the hillside beside them.
  for (const auto& [name, right] :
       {std::pair{"StairsStraight", false}, std::pair{"StairsCut", true}}) {
    kit.push_back(MakeShape(name, Ramp(false, right), Water::Dry));
    kit.back().ramp = true;
    kit.back().stairs = true;
  }
  kit.push_back(MakeShape("SeaArch", SingleCell("2200"), Water::Wet));
  kit.back().arch = true;
  for (const auto& [name, layers] : {std::pair{"Waterfall", 2}, std::pair{"WaterfallTall", 3}}) {
    kit.push_back(MakeShape(name, Waterfall(layers), Water::Wet));
    kit.back().waterfall = true;
  }

  // What the tile sets add: more of some pieces, so that each style of island has a shape of its
  // own. A meadow is gentle with long beaches, a heath climbs in terraces and ramps, a skerry is
  // low and craggy with many small points, and cliffs stand tall out of the sea.
  const std::vector<std::pair<std::string, std::vector<std::string>>> styles{
      {"Meadow", {"Wet1000", "Wet1100", "Wet1110", "Dry1111", "Dry1000", "RampGentle"}},
      {"Heath", {"Dry2211", "Dry2221", "Dry2111", "Dry2100", "RampGentle", "RampSkewed"}},
      {"Skerry", {"CragC000", "CragC100", "CragCC00", "Wet2000", "Wet2100", "Headland"}},
      {"Cliffs",
       {"Wet2200", "Wet2000", "Wet2100", "Dry2200", "Dry2000", "Dry2100", "Waterfall",
        "WaterfallTall"}},
  };
  for (const auto& [style, names] : styles) {
    for (const std::string& name : names) kit.push_back(Copy(kit, style, name));
  }

  // Every shore, beach, cliff, terrace edge and top comes in several shapes, so that no grid shows:
  // the same cells and faces, with the ground inside bent another way.
  const size_t pieces = kit.size();
  for (size_t i = 0; i < pieces; ++i) {
    if (!HasShapes(kit[i])) continue;
    for (int index = 1; index < kShapes; ++index) {
      Shape other = kit[i];
      other.variantOf = other.name;
      other.shapeIndex = index;
      other.name += static_cast<char>('A' + index);
      kit.push_back(std::move(other));
    }
  }

  constexpr int kLayers = 4;
  kit.push_back(House("HouseSmall", "HouseSmall", 1, false));
  kit.push_back(House("HouseLong", "HouseLong", 3, true));
  kit.push_back(House("HouseHilltop", "HouseHilltop", 2, false));
  for (int layer = 0; layer < kLayers; ++layer) {
    kit.push_back(House("HouseSeed" + std::to_string(layer), "HouseSeed", 2, false));
  }
  for (int layer = 0; layer < kLayers; ++layer) {
    kit.push_back(House("Church" + std::to_string(layer), "Church", 2, false));
  }
  return kit;
}

}  // namespace bake
