#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class ActiveAbility;
class EnglishSquad;
class UpgradeComponent;

/// A player's squad's upgrades and abilities: it holds their components, finds one by kind, and
/// lets one ability run at a time.
class SquadUpgradeManager : public Component {
 public:
  REFLECT(SquadUpgradeManager, Component);

  /// A copy of `templateUpgrade` under this object, spawned for the squad at `upgradeLevel`.
  Ref<UpgradeComponent> AddUpgrade(Ref<UpgradeComponent> templateUpgrade, int upgradeLevel);
  Ref<UpgradeComponent> AddUpgrade(Ref<SceneObject> templateObject, int upgradeLevel);

  template <class M>
  Ref<M> GetUpgrade() const {
    for (const Ref<UpgradeComponent>& upgrade : upgrades) {
      if (const Ref<M> found = upgrade.template As<M>()) return found;
    }
    return {};
  }

  auto begin() const { return upgrades.begin(); }
  auto end() const { return upgrades.end(); }

  bool IsBlockingMove() const;
  bool CanActivateAbility() const;
  void OnAbilitySelected(Ref<ActiveAbility> ability) { selectedAbility = ability; }
  void OnAbilityDeselected(Ref<ActiveAbility>) { selectedAbility = {}; }
  void OnAbilityActivated(Ref<ActiveAbility> ability);
  void OnAbilityEnded(Ref<ActiveAbility>) { currentAbility = {}; }

  /// The squad among the parents.
  Ref<EnglishSquad> EnSquad();
  void OnDestroy() override;

  std::vector<Ref<UpgradeComponent>> upgrades;
  Ref<ActiveAbility> currentAbility;
  Ref<ActiveAbility> selectedAbility;

 private:
  Ref<EnglishSquad> enSquad;
};

}  // namespace skerwind
