#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class ActiveAbility;
class CursorManager;
class IslandGameplayManager;

/// The button of one of the selected squad's abilities: focusing it aims the ability, confirming it
/// sets it off or, while it runs and may be cut short, cancels it.
class ActiveAbilityButton : public Component {
 public:
  REFLECT(ActiveAbilityButton, Component);

  void Setup(Ref<ActiveAbility> value, Ref<IslandGameplayManager> manager,
             Ref<CursorManager> cursors);
  bool IsShown() const;
  bool HasFocus() const { return hasFocus; }
  void OnFocusGained();
  void OnFocusLost();
  void Confirm();
  void Update() override;
  void OnDestroy() override;

  Ref<ActiveAbility> ability;
  Ref<IslandGameplayManager> gameplayManager;
  Ref<CursorManager> cursorManager;

 private:
  void MarkNavigatorDirty() const;

  bool hasFocus = false;
};

}  // namespace skerwind
