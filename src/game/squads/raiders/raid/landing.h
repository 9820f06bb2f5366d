#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/prelude.h"

namespace engine {
class Collider;
}

namespace skerwind {

class Island;
class Longship;
class ShipGroup;
class ShipLoad;

/// One longship of a raid: where it beaches, from which way and how fast it comes, when it sets
/// out, which ship carries it and who is aboard (its `ShipLoad` children). Placement keeps every
/// ship's way in and its beached hull clear of the others in space and time, and of the rock.
class Landing : public Component {
 public:
  REFLECT(Landing, Component);

  /// A ship's way in, from out at sea to the landing point.
  struct ShipTravel {
    ShipTravel() = default;
    /// Comes along `direction` to end at `pos`; starts where that line enters `col`, or 6 out.
    ShipTravel(Vec3 pos, Vec3 direction, float speed, float fleeSpeed, Ref<Collider> col);

    Vec3 startPos{0};
    Vec3 endPos{0};
    float duration = 0;      ///< Seconds to sail in.
    float fleeDuration = 0;  ///< Seconds to sail out again.
    float distance = 0;
  };

  /// A box in space-time: x and z are the world's, y is 0.1 a second of raid clock.
  struct ColCube {
    ColCube() = default;
    /// The box swept by a ship of `radius` and `length` from `startPos` to `endPos`.
    ColCube(Vec3 startPos, Vec3 endPos, float radius, float length);
    /// A beached hull reaching `length` along `dir` from `pos`, standing from `minY` to `maxY`.
    ColCube(Vec3 dir, Vec3 pos, float length, float radius, float minY, float maxY);
    bool CheckBox(const ColCube& other) const;

    Mat4 mat{1};  ///< Maps the unit cube round the origin onto the box.
  };

  /// A space-time unit: a tenth of a world unit for each second.
  static constexpr float kTimeHeight = 0.1f;
  /// Beached hulls stand until this height, raid second 100000: a ship that has beached lies
  /// there for the rest of the raid, however long its waves come on.
  static constexpr float kStandTop = 10000;

  float radius() const;
  float length() const;
  float speed() const;
  int bounty() const;
  int agentCount() const;
  float agentArea() const;
  /// When the ship sets out, in raid-clock seconds.
  float startTime() const;
  Vec3 pos() const;
  Ref<ShipLoad> randomLoad() const;

  void Init(Ref<Island> owner);
  void AddShipLoad(Ref<ShipLoad> load);
  bool TryPlace(const NavPos& at, Vec3 direction, float speedMultiplier,
                std::vector<Ref<Landing>>& existingLandings);
  /// Makes the ship and its raiders under this landing, switched off.
  Ref<Longship> Spawn();
  /// Shows the ship, which sets off.
  Ref<Longship> Launch();
  void Reset();
  /// A copy with the same loads, offset and island, in the same group.
  Ref<Landing> Duplicate();

  void OnDestroy() override;

  Ref<Longship> shipPrefab;
  Ref<ShipGroup> shipGroup;
  std::vector<Ref<ShipLoad>> shipLoads;
  float timeOffset = 0;  ///< A fraction of the wave's ship spread.
  float timeScale = 1;
  NavPos navPos;
  Vec3 dir{0, 0, 1};  ///< From the landing point out to sea.
  bool placed = false;
  ShipTravel shipTravel;
  Ref<Longship> spawnedShip;
  Ref<Island> island;
  ColCube moveCube;
  ColCube standCube;
};

}  // namespace skerwind
