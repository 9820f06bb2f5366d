#pragma once

#include "game/foundation/pools/local_pool.h"
#include "game/hud/confirm/confirm_button.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/menus/ui_pointer_receiver.h"

namespace skerwind {

class ActiveAbility;
class ActiveAbilityButtonVisual;
class CursorManager;
class IslandUIManager;
class NavigatorNavSpotPool;

/// The button of one of the selected squad's abilities, pooled by its row. Its first press aims
/// the ability (its cursors go on the cursor stack, and a notice says what stands in the way); the
/// second sets it off, or cuts a running one short. An ability that aims with its own cursor is
/// set off by that cursor, and the button then lets go by itself. An ability with no cursor of
/// its own is set off on the pad by its select button, as by the second press.
class ActiveAbilityButton : public ConfirmButton, public IPoolable {
 public:
  REFLECT(ActiveAbilityButton, ConfirmButton);

  /// Binds the button to `ability`, which takes the level's manager through the hub.
  void SetupButton(Ref<IslandUIManager> manager, Ref<ActiveAbility> ability);
  /// Bound to a live ability that wants to be shown.
  bool CanDisplay() const;
  Ref<ActiveAbility> activeAbility() const { return _activeAbility; }
  bool inUse() const { return static_cast<bool>(_activeAbility); }

  void SetPool() override;
  void OnRemoved() override;
  void OnReturned() override;
  void Update() override;
  void OnDestroy() override;

  Ref<CursorManager> cursorManager;
  Ref<NavigatorNavSpotPool> navigatorNavSpots;
  Ref<ActiveAbilityButtonVisual> visual;

  /// The pad's select button on a focused ability that has no cursor of its own: the second
  /// press, which the pad otherwise has no way to give.
  class PadConfirm : public CursorManager::IJoystickCursor {
   public:
    explicit PadConfirm(ActiveAbilityButton& button) : button(button) {}
    void SetActive(bool) override {}
    void SetMoveInput(Vec2) override {}
    void OnSelectButtonDown() override;
    void OnSelectButtonUp() override {}

   private:
    ActiveAbilityButton& button;
  };
  /// What the pad's select button is handed while the button holds the focus.
  CursorManager::IJoystickCursor* PadCursor();
  /// Whether `joystick` belongs on the cursor stack now.
  bool PadCanUse(CursorManager::IJoystickCursor* joystick) const;

 protected:
  void OnGainedFocus() override;
  void OnLostFocus() override;
  void OnConfirmed() override;

 private:
  void ActiveAbility_onActivated();
  void OnPointerStateChanged(UIPointerReceiver::State state);
  void Unbind();
  void MarkNavSpotsDirty() const;

  Ref<ActiveAbility> _activeAbility;
  Ref<UIPointerReceiver> hoverPointer;
  UIPointerReceiver::State lastPointerState = UIPointerReceiver::State::None;
  int lastPointerFrame = 0;
  PadConfirm padConfirm{*this};
};

}  // namespace skerwind
