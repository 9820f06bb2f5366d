#pragma once

#include "game/foundation/access/singleton.h"
#include "game/gameflow/game_setup_hook.h"

namespace skerwind {

/// The weather's wind as a speed, and three clocks that run with it, for everything that sways.
class WorldWind : public Singleton<WorldWind>, public IGameSetup {
 public:
  REFLECT(WorldWind, Component);

  static constexpr float minWindSpeed = 1;
  static constexpr float maxWindSpeed = 4;
  /// The clocks wrap here, before single precision runs out.
  static constexpr float kClockWrap = 1000000;

  /// The weather's wind, from 0 to 1.
  float WindInterpolator() const;
  float WindSpeed() const { return Lerp(minWindSpeed, maxWindSpeed, WindInterpolator()); }
  float MaxWindTime() const { return maxWindTime; }
  float WindTime() const { return windTime; }
  float SqrtWindTime() const { return sqrtWindTime; }
  /// Every island starts its clocks from 0.
  void Reset() { maxWindTime = windTime = sqrtWindTime = 0; }

  void OnGameAwake() override { Singleton::OnCreate(); }
  void Update() override;

 private:
  float maxWindTime = 0;
  float windTime = 0;
  float sqrtWindTime = 0;
};

}  // namespace skerwind
