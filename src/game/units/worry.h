#pragma once

#include <limits>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

class Agent;

/// Something that aims at a unit from afar: an archer, an axe thrower, a leaping raider.
struct IThreat {
  virtual ~IThreat() = default;
  virtual Vec3 GetPos(const Ref<Agent>& victim) = 0;
  /// A unit vector from the victim toward the threat.
  virtual Vec3 GetThreatDir(const Ref<Agent>& victim) = 0;
  /// Squared; nearer threats win.
  virtual float GetThreatDistance(const Ref<Agent>& victim) = 0;
  /// Whether it still threatens the victim.
  virtual bool GetTreatValid(const Ref<Agent>& victim) = 0;
};

/// A unit's record of the nearest ranged threat aimed at it. Any number may be posed in a step;
/// each replaces the current one only when nearer. `Update`, at every step of the unit, keeps a
/// threat while it stays valid or clears the record, after which any threat is taken again.
class Worry {
 public:
  explicit Worry(Ref<Agent> owner) : owner(owner) {}

  /// The threat must be an engine component.
  bool Valid() const;
  void PoseThreat(IThreat& posed);
  void Update();
  void Clear();

  Ref<Agent> owner;
  Ref<IThreat> threat;
  /// Refuses every threat until the first `Update`.
  float distance = 0;
  Vec3 dir{0};
};

}  // namespace skerwind
