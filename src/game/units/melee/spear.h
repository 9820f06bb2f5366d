#pragma once

#include <string>
#include <vector>

#include "game/navigation/mesh/nav_pos.h"
#include "game/units/attack.h"
#include "game/units/brain.h"

namespace skerwind {

class BatchedSprite;
class SpearSquadCoordinator;

/// The brain of the player's pike men. The squad chooses spears up (walk to the slots like anyone)
/// or spears down (an enemy near a held spot): then each man aims his pike by a short walk over the
/// mesh, draws it back and thrusts when an enemy's chest is inside the pike's reach, unless his
/// comrades already stab that enemy hard enough to kill it. Lowered pikes push enemies back; a
/// pike man who is hurt breaks the line round him.
///
/// States under "Brain": "SpearsUp", and "SpearsDown" with "Ready", "Charging" (drawing back) and
/// "Stabbing".
class Spear : public Brain, public IAttackResponder {
 public:
  REFLECT(Spear, Brain);

  AttackSettings AttackSetting();
  float ActualRechargeTime();
  float SqSpearLength() const { return spearLength * spearLength; }
  Vec3 SpearDir() const;
  Vec3 SpearMidDir() const { return SpearDir() * 0.9f; }
  Vec3 SpearTip() const;
  Vec3 SpearMidPos() const;
  Vec3 SpearAnimTip() const;
  Vec3 IdealSpearTipDir() const { return _idealSpearTipDir; }
  void SetIdealSpearTipDir(Vec3 value);
  float SpearForward() const { return _spearForward; }
  void SetSpearForward(float value);
  Ref<SpearSquadCoordinator> SpearSquad();

  Attack GetAttack(Ref<Agent> target);
  /// Lands a thrust; true when it struck anyone.
  bool Hit();
  /// Whether `enemyPos` lies in the pike's reach: an ellipsoid along the node's forward axis from
  /// half a pike behind it to one and a half ahead, half a pike wide; in the node's own frame.
  bool TestHit(Vec3 enemyPos, const Ref<Transform>& spearTransform) const;
  /// The comrades already stabbing `enemy` will kill it.
  bool EnemyClaimed(const Ref<Agent>& enemy);
  void UpdateSpearPos();
  void SpearRotationUpdate(float dt);
  bool MaybeBreak();
  void OnSpearsDownChange(bool active);
  /// A move order raises the pike.
  void OnPathTargetChanged(Ref<IPathTarget> target) override;
  void OnProximity(Ref<Agent> other) override;
  void ModifyAttack(Attack& attack) override;

  void LateUpdate() override;
  void OnDestroy() override;

  std::vector<AttackSettings> attackSettings;
  std::vector<float> rechargeTime{0, 0.35f, 0.6f, 1.1f};
  float spearLength = 0.6f;
  Ref<Transform> spearAim;
  Ref<BatchedSprite> spearSprite;
  Ref<Transform> spearAnim;
  Shared<AgentState> charging;
  Shared<AgentState> stabbing;
  Shared<AgentState> ready;
  Shared<AgentState> spearDown;
  Shared<AgentState> spearUp;
  float stabAnim = 0;
  std::string swingSound = "Sfx/English/Spear/Swing";
  std::string spearSound = "Sfx/English/Spear";
  Ref<Agent> target;
  float discrepancy = 0;
  float waitTil = 0;
  Vec3 lastDir{0};
  NavPos spearNavPos;
  Vec3 interpolatedTip{0, 1, 0};
  Vec3 movingTip{0, 1, 0};
  Vec3 movingTipVelocity{0};

 protected:
  void Setup() override;

 private:
  int Level();
  void SpearsUpUpdate();
  void SpearsDownUpdate();
  void ReadyUpdate();
  void ChargingUpdate();
  void StabbingUpdate();

  Vec3 _idealSpearTipDir{0, 1, 0};
  Ref<SpearSquadCoordinator> _spearSquad;
  bool _spearForwardDirty = false;
  float _spearForward = 0;
};

}  // namespace skerwind
