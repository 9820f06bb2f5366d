#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/foundation/pools/local_pool.h"
#include "game/prelude.h"

namespace skerwind {

class ActiveAbility;
class ActiveAbilityButton;
class EnglishSquad;
class IslandUIManager;

/// The row of a squad's ability buttons on its banner: one pooled button for each of the squad's
/// abilities, in the order of its upgrades, and the pad's moves of the focus along it. The pad's
/// move button shows only while a pad is in use.
class ActiveAbilityButtonContainer : public Component {
 public:
  REFLECT(ActiveAbilityButtonContainer, Component);

  static constexpr int kPoolSize = 6;

  /// Once, when the banner is first pooled: the buttons placed below become the pool.
  void Init();
  void Setup(Ref<IslandUIManager> islandUiManager, Ref<EnglishSquad> squad);
  Ref<ActiveAbilityButton> CreateButtonFor(Ref<IslandUIManager> islandUiManager,
                                           Ref<ActiveAbility> ability);
  /// Every button back to the pool.
  void Clear();

  /// The row's order: the order the buttons were handed out in.
  const std::vector<Ref<ActiveAbilityButton>>& buttons() const { return buttonPool.InUse(); }
  /// The place in the row of the button that holds the confirmation, or -1.
  int GetActiveButtonIdx() const;
  Ref<ActiveAbilityButton> GetActiveButton() const;

  /// Steps the focus to the next shown button in `direction`'s sense, round the ends.
  void Navigate(float direction);
  /// Toggles the focus of the shown button at `idx`; an error sound when there is none.
  void Select(int idx);
  /// The move button, or else the first one, takes the focus.
  void FocusDefault();
  void UpdateVisibility();

  void OnEnable() override { UpdateVisibility(); }
  void Update() override { UpdateVisibility(); }

  Ref<ActiveAbilityButton> moveButton;

 private:
  LocalPool<ActiveAbilityButton> buttonPool;
};

}  // namespace skerwind
