#pragma once

#include "game/units/agent_component.h"
#include "game/units/attack.h"

namespace skerwind {

class EnglishSquad;

/// The squad's standard, carried by its hero: the agent that leads the squad and whose death
/// ends it. It dresses the hero (the banner and the unit's picture become the hero's) and keeps the
/// hero from harm while soldiers of the squad still live, unless an ability forces it either way.
class Standard : public AgentComponent, public IAttackResponder {
 public:
  REFLECT(Standard, AgentComponent);

  enum class Invulnerability { Default, ForceOn, ForceOff };

  Invulnerability invulnerability() const { return _invulnerability; }
  void SetInvulnerability(Invulnerability value);
  /// By default: while the squad has more than this one agent.
  bool IsInvulnerable();
  void ModifyAttack(Attack& attack) override;
  /// The hero leaves its side's flow field when knocked down exactly while protected.
  void UpdateTriflowGehaviour();

  void OnDestroy() override;

 protected:
  void Setup() override;

 private:
  Ref<EnglishSquad> PlayerSquad();

  Invulnerability _invulnerability = Invulnerability::Default;
};

}  // namespace skerwind
