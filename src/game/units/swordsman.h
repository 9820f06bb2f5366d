#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/units/agent_enumerators.h"
#include "game/units/brain.h"

namespace skerwind {

class SpearSquadCoordinator;

/// The melee brain of every sword unit, of both sides. Within "Brain" it is "Idle", "Ready" (an
/// enemy within 4), "Hunting" a soft target, "Pursuing" in a charge, "Attacking" or "Clashing";
/// "Recover" waits for the body to hop again. Stamina (1 is fresh, not clamped) limits charges
/// and chained strokes. Two strokes that meet within 0.4 of a swing become a clash.
///
/// Nearby swordsmen of a side make a network: they even out their stamina, lose heart when one
/// dies and are swept into each other's charges.
class Swordsman : public CloseCombatBrain, public IAttackResponder {
 public:
  REFLECT(Swordsman, CloseCombatBrain);

  static constexpr float kReadyDistance = 4;
  static constexpr float kClashWindow = 0.4f;
  static constexpr float kNeighbourRadius = 1;
  static constexpr int kNeighbours = 3;

  struct AdjecentSword {
    Ref<Swordsman> swordsman;
    float sqDist = 0;
  };

  float Damage();
  float Knockback();
  float StunAmount();
  float WalkedDistance();
  /// The banner bearer of a squad that has anyone else to lead.
  bool IsLeader();
  /// This swordsman is the hero of a pike squad, who leaves the charging to the pikes.
  void SetSpearSquadCoordinator(Ref<SpearSquadCoordinator> coordinator) {
    spearSquad = coordinator;
  }

  bool ShouldHunt(const Ref<Agent>& victim, float huntDist);
  void Pursue(std::string_view reason);
  void OnPursued(Ref<Agent> pursuer);
  /// Starts a stroke when the target is in reach.
  bool Attack(const Ref<Agent>& targetAgent);
  bool MaybeAttack();
  bool MaybePursue();
  skerwind::Attack GetAttack(Ref<Agent> target) override;
  /// Lands the current stroke; true when it killed.
  bool DoHit();
  /// The clip's events.
  void Hit();
  void FirstHit();
  /// A move order to a nav spot calls off a hunt or a charge, and sends a soldier who already
  /// stands at that spot straight at the enemy there.
  void OnPathTargetChanged(Ref<IPathTarget> target) override;
  void ModifyAttack(skerwind::Attack& attack) override;
  /// After a brain action ran out: join what the neighbours do.
  void EvaluateNewState();

  void UpdateAdjecent();
  /// This swordsman and every one reachable through neighbour links, each once, nearest links
  /// first. `visited` carries the walk; none starts a new one.
  std::vector<Ref<Swordsman>> Network(std::set<const Swordsman*>* visited = nullptr);
  /// Marks every swordsman reachable through neighbour links.
  void AdjecentHighlight();
  /// The current neighbours, some of them absent.
  const std::array<Ref<Swordsman>, kNeighbours>& friends() const { return adjecent; }
  void UpdateStamina();
  int BroadcastPursuit(Vec3 initiatorDir);

  std::vector<float> damageLevels{1};
  std::vector<float> knockbackLevels{1};
  std::vector<float> stunLevels{1};
  float attackStaminaCost = 0.5f;
  float stamina = 1;
  std::string swingSound = "Sfx/English/Sword/Swing";
  std::string swordSound = "Sfx/English/Sword";
  std::string chargeSound = "Sfx/English/SwordShield/Charge";

  Ref<Agent> target;
  Ref<SpearSquadCoordinator> spearSquad;
  bool isStandard = false;
  Shared<AgentState> idle;
  Shared<AgentState> recover;
  Shared<AgentState> ready;
  Shared<AgentState> pursuing;
  Shared<AgentState> hunting;
  Shared<AgentState> attack;
  Shared<AgentState> clash;
  float adjecentHightlight = 0;
  std::array<Ref<Swordsman>, kNeighbours> adjecent{};
  std::array<AdjecentSword, kNeighbours + 1> adjecentSwords{};

  void OnDestroy() override;

 protected:
  void Setup() override;
  void OnActingRanEmpty() override { EvaluateNewState(); }

 private:
  int Level();
  void IdleUpdate();
  void ReadyUpdate();
  void HuntingUpdate();
  void PursuingUpdate();
  void StrokeUpdate();
  void ClashUpdate();
  void TestBlockedCharge();
  /// The distance that this unit's order gives at `where`.
  float OrderDistanceAt(const NavPos& where);
  /// One of the player's soldiers, who keep to their squad's orders.
  bool IsPlayerSoldier();
  /// Where `enemy`'s own order leads from `where`, and how far.
  static void SampleEnemyOrder(const Ref<Agent>& enemy, const NavPos& where, Vec3& dir,
                               float& dist);

  float startDistance = 0;
  std::optional<AgentEnumerator> adjecentEnumerator;
};

}  // namespace skerwind
