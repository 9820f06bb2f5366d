#pragma once

#include <string>
#include <vector>

#include "game/squads/core/squad.h"
#include "game/units/brain.h"
#include "game/units/ranged/line_of_sight.h"
#include "game/units/ranged/projectile.h"
#include "game/units/worry.h"

namespace skerwind {

class Pirate;

class Archery;
class Shootable;
class TrajectoryUtility;

/// A squad's archers, and the player's occasional lucky shot.
class ArcherSquadCoordinator : public SquadCoordinator {
 public:
  REFLECT(ArcherSquadCoordinator, SquadCoordinator);

  /// The spread of the next release: a player's archer now and then shoots almost true.
  float GetSpread(float spread);

  std::vector<Ref<Archery>> archers;
  float luckyShotTime = 0;
};

/// The brain of every archer, of both sides: "Ready", then "Aiming" with "Shooting" inside it. It
/// picks its target through its line of sight, aims along the grid, leads a target on a moving
/// deck, holds the drawn bow for a time pulled toward its neighbours' so that a squad looses in
/// volleys, and shoots a pooled arrow with some spread. While it aims it threatens its targets.
class Archery : public Brain, public IThreat {
 public:
  REFLECT(Archery, Brain);

  struct ArcherySettings {
    REFLECT_FIELDS(ArcherySettings, attackSettings, cooldown, spread, holdTime);

    AttackSettings attackSettings;
    float cooldown = 2;
    float spread = 0.1f;
    float holdTime = 1;
  };

  static constexpr float minHoldTime = 0.5f;

  /// Aims at `pos`, led by `velocity`; whether the grid has a flight there.
  bool AimAt(const TrajectoryUtility& trajectory, Vec3 pos, Vec3 velocity);
  /// Looses an arrow along `direction`; none when the pool had none to give.
  Ref<Shootable> Shoot(Vec3 direction, const ProjectileSettings& settings);
  bool MaybeStartShooting();
  /// A raider on the deck of a ship that has beached.
  bool AboardLandedShip();
  Vec3 ShootPos() const;
  const ArcherySettings& archerySettings();
  Ref<ArcherSquadCoordinator> archerySquad();

  Vec3 GetPos(const Ref<Agent>& victim) override;
  Vec3 GetThreatDir(const Ref<Agent>& victim) override;
  float GetThreatDistance(const Ref<Agent>& victim) override;
  bool GetTreatValid(const Ref<Agent>& victim) override;

  Ref<Shootable> shootable;  ///< The nocked arrow.
  Ref<Shootable> arrowPrefab;
  Ref<Transform> bowAimer;
  Ref<Transform> arrowAnim;
  float aimInterpolator = 0;
  float coolDownTime = 0;
  Ref<LineOfSight> lineOfSight;
  Ref<Pirate> pirate;  ///< A raider's landing order, found at set-up.
  bool spawnArrowOnAim = true;
  Ref<TrajectoryUtility> trajectoryCalculator;
  std::string drawSound = "Sfx/English/Archer/Draw";
  std::string shootSound = "Sfx/English/Archer/LetLoose";
  LineOfSight::Sight target;
  Vec3 aimDir{0};
  Vec3 aimDirTarget{0};
  std::vector<ArcherySettings> _archerySettings;
  float holdTimer = 1;
  Shared<AgentState> shooting;
  Shared<AgentState> aiming;
  Shared<AgentState> ready;

  void OnDestroy() override;

 protected:
  void Setup() override;
  /// Ready comes back only when the action ran out by itself, never beside a stun or a death.
  void OnActingRanEmpty() override;

 private:
  void ReadyStep();
  void DrawStep();
  void AimStep();
  void LowerStep();
  void BowUpdate();
  void ShootingStep();
  /// A nocked or loosed arrow, or none when the pool is exhausted.
  Ref<Shootable> TakeArrow();

  Ref<ArcherSquadCoordinator> _archerySquad;
  float shootingSince = 0;
};

}  // namespace skerwind
