#pragma once

#include "engine/math/color.h"
#include "game/foundation/access/child_component.h"
#include "game/foundation/pools/local_pool.h"

namespace skerwind {

class DistanceFieldSettings;
class LevelNode;
struct HouseState;

/// One house of a level's village, drawn on its island's picture in the colour of its fate.
class LevelNodeHouse : public ChildComponent<LevelNode>, public IPoolable {
 public:
  REFLECT(LevelNodeHouse, Component);

  /// Ten units a module on the picture, a little larger than the house's footprint.
  static constexpr float kUnitsPerModule = 10;
  static constexpr float kFootprintGrowth = 1.5f;
  static constexpr float kFootprintMargin = 0.6f;

  /// Lays the icon over the house's footprint and switches it on.
  Ref<LevelNodeHouse> Setup(LevelNode& level, const HouseState& house);
  /// The colour, whether it lifts off its shadow, and how much of its inside is filled (0 to 1).
  void SetColor(Color color, bool shadow, float fill);

  void OnRemoved() override;
  void OnReturned() override;

 private:
  Ref<DistanceFieldSettings> Shape() const;
};

}  // namespace skerwind
