#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/bounds.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/core/squad_selector_source.h"

namespace engine {
class Animator;
}

namespace skerwind {

class Agent;
class DistanceField;
class EnglishSquad;
class Longship;

/// The ship-side half of fleeing an island: a beached longship with nobody aboard as a place a
/// squad can walk to, the list of who has boarded, and the news of its departure.
class SquadEvacuationLocation : public Component, public IPathTarget, public ISquadSelector {
 public:
  REFLECT(SquadEvacuationLocation, Component);

  /// Within this path distance of the landing point, with a clear line, a squad walks straight.
  static constexpr float kStraightWalk = 1.5f;

  float area() const { return _area; }
  float radius() const;
  const NavPos& entryNavPos() const { return _entryNavPos; }
  const NavPos& localNavPos() const { return _localNavPos; }
  const std::shared_ptr<DistanceField>& distanceField() const { return _distanceField; }

  /// Landed, nobody aboard, more deck than `requiredArea` and no squad assigned.
  bool IsAvailable(float requiredArea) const;
  bool HasDeparted() const { return departed; }
  void Setup();
  void AssignSquad(Ref<EnglishSquad> newSquad);
  void AddAgent(Ref<Agent> agent);
  void RemoveAgent(Ref<Agent> agent);
  bool Contains(Ref<Agent> agent) const;
  int agentCount() const { return static_cast<int>(agentsOnBoard.size()); }
  void Launch();
  void SetHighlight(bool enabled);
  void SetHover(bool enabled);
  Vec3 GetWSCursorPos() const;

  // As a squad selector: the squad it carries; pointing at the ship lights nothing up.
  EnglishSquad* GetSelectableSquad() override { return squad.Get(); }
  bool WantsHoverEffect() const override { return false; }

  // As a path target: the landing point; an agent on a deck is aboard already.
  NavPos GetTargetNavPos() const override { return _entryNavPos; }
  float GetDistanceFrom(const NavPos& at) const override;
  void SampleDistanceDir(const NavPos& at, Vec3& dir, float& dist) const override;
  Bounds EndPointBounds() const override;
  Vec3 EndPointPosition() const override;

  void OnEnable() override;
  void OnDestroy() override;

  Ref<Longship> ship;
  Ref<Animator> uiAnimator;
  Ref<EnglishSquad> squad;
  std::vector<Ref<Agent>> agentsOnBoard;
  bool departed = false;

  Event<> onEvacuationDepart;
  Event<> onEvacuationConfirm;
  Event<> onEvacuationCompleted;

 private:
  void OnShipExit();
  void OnShipLeaving(float ratio);
  bool StraightLine(const NavPos& at) const;

  float _area = 0;
  NavPos _entryNavPos;
  NavPos _localNavPos;
  std::shared_ptr<DistanceField> _distanceField;
  bool dropped = false;
};

}  // namespace skerwind
