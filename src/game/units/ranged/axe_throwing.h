#pragma once

#include <string>

#include "game/units/brain.h"
#include "game/units/ranged/line_of_sight.h"
#include "game/units/worry.h"

namespace skerwind {

class Shootable;
class Swordsman;
class TrajectoryUtility;

/// A raider swordsman's few throwing axes (one by default). As a brain action it prepares a throw
/// at a target within its preferred distance, keeping that distance; it throws when its swordsman
/// hunts or charges, or after a second of preparing, along the grid and led by the target's last
/// step; and a throw sets off its neighbours' axes too.
class AxeThrowing : public AgentComponent, public IThreat, public IBrainAction {
 public:
  REFLECT(AxeThrowing, AgentComponent);

  /// Seconds before its ship beaches when a raider aboard may make ready to throw.
  static constexpr float kAboardLead = 1.6f;

  bool MaybeAct(Brain& brain) override;
  void MaybeStartThrow();
  /// The throw clip's release.
  void ThrowAxe();
  LineOfSight::Sight GetSight();

  Vec3 GetPos(const Ref<Agent>& victim) override;
  Vec3 GetThreatDir(const Ref<Agent>& victim) override;
  float GetThreatDistance(const Ref<Agent>& victim) override;
  bool GetTreatValid(const Ref<Agent>& victim) override;

  Shared<AgentState> searching;
  Shared<AgentState> prepare;
  Shared<AgentState> axeThrowing;
  Ref<Swordsman> swordsman;
  std::string prepareSound;
  LineOfSight::Sight target;
  float preferredDistance = 2;
  int ammo = 1;
  Vec3 aimDir{0};
  float aimTime = 0;
  Ref<LineOfSight> lineOfSight;
  Ref<Shootable> throwingAxePrefab;
  Ref<TrajectoryUtility> trajectoryUtility;
  AttackSettings attackSettings;

  void OnDestroy() override;

 protected:
  void Setup() override;

 private:
  void PreparingStep();
  void ThrowStart();
  void ThrowingStep();
  void OutOfAxes();

  bool hooked = true;  ///< Still re-arms its search and listens to the swordsman.
};

}  // namespace skerwind
