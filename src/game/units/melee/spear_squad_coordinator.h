#pragma once

#include <vector>

#include "game/foundation/audio/sound_event_reference.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/squads/core/squad.h"

namespace skerwind {

class EnglishPatherSquad;
class EnglishSquad;
class IPathTarget;
class Spear;

/// Decides for a whole pike squad whether the pikes are up or down: down when the enemy's presence
/// comes within 8 of the spot the squad is sent to, up again beyond 9, and tells every pike man of
/// the change. While they are down the hero keeps back behind the wall. The hero shouts the
/// command to lower once a lowering, and the command to raise when any pike is still down.
class SpearSquadCoordinator : public SquadCoordinator {
 public:
  REFLECT(SpearSquadCoordinator, SquadCoordinator);

  static constexpr float kDownDistance = 8;
  static constexpr float kUpDistance = 9;

  void Setup(Ref<Squad> owner) override;
  void OnAgentCreated(Ref<Agent> agent) override;
  void OnAgentRemoved(Ref<Agent> agent) override;
  void OnDestroy() override;

  /// A pike man lowered his pike; the first of a lowering has the command shouted.
  void OnSpearDown();
  bool AnySpearDown() const;
  /// Where the squad is sent, or where it stands without a path.
  NavPos GetNavPos() const;
  /// A new place to go: the command to raise the pikes, when any is down. Only a nav spot is held
  /// with pikes; on the way to a house or a ship they stay up.
  void OnPathTargetChanged(Ref<IPathTarget> target);

  std::vector<Ref<Spear>> spears;
  Shared<AgentState> states;
  Shared<AgentState> spearsUp;
  Shared<AgentState> spearsDown;
  bool isNavSpot = true;
  Vec3 enemyDir{0};
  float enemyDist = 0;
  bool hasTriggeredDown = false;
  SoundEventReference spearsDownCommandSound;
  SoundEventReference spearsUpCommandSound;
  /// How far, in hero radii, the hero keeps behind the lowered pikes; and otherwise.
  static constexpr float kHeroDistDown = 4;
  static constexpr float kHeroDistUp = 0.5f;

 private:
  void SampleEnemy();
  void SpearsUpActivated();
  void Shout(const SoundEventReference& command) const;
  /// Tells the hero's swordsman that it leads pikes.
  void ClaimHero(const Ref<Agent>& agent);
  Ref<EnglishSquad> PlayerSquad() const;
  /// Listens to the squad's move orders, once its pather is there.
  void HookPather();

  Ref<EnglishPatherSquad> pather;
};

}  // namespace skerwind
