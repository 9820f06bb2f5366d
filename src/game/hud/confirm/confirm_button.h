#pragma once

#include "engine/canvas/events/pointer_event.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace skerwind {

class UIPointerReceiver;

/// A button that must not act by accident: its first press takes the island's single pending
/// confirmation (an ask sound and its tooltip), the second press on it confirms. A click on the
/// world, a press on another such button or switching this one off drops the confirmation.
///
/// Any component may hold the confirmation, not only a button: the touch move confirmer does, so
/// that pressing any confirm button closes it.
class ConfirmButton : public Component, public LevelHooks::IAwake {
 public:
  REFLECT(ConfirmButton, Component);

  /// The component that holds the pending confirmation, or none.
  static Ref<Component> CurrentConfirmMono() { return current; }
  /// Hands the confirmation to `holder` (or to nobody). The old holder hears that it lost it before
  /// the new one hears that it gained it; handing it to the same holder again does nothing, and a
  /// holder that is gone hears nothing.
  static void SetCurrent(Ref<Component> holder);

  bool HasFocus() const { return current.Get() == this; }

  /// Listens to the level's clicks on the world.
  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// A press on the button; where and with what do not matter.
  void OnClick(PointerButton button, Vec2 screenPosition);
  /// A click on the world drops this button's hold, and nobody else's.
  void PointerWorldClick(PointerButton button, Vec2 screenPosition);
  void SetTooltipVisible(bool visible);

  bool interactable = true;  ///< When false, a first press is ignored; a second still confirms.
  Ref<SceneObject> toolTip;  ///< Shown while the button holds the confirmation.

 protected:
  virtual void OnGainedFocus();
  virtual void OnLostFocus();
  virtual void OnConfirmed();

 private:
  static inline Ref<Component> current;

  Ref<UIPointerReceiver> pointer;
  Ref<Component> worldClicks;
};

/// A confirm button whose reactions are set in content.
class ConfirmButtonEvent : public ConfirmButton {
 public:
  REFLECT(ConfirmButtonEvent, ConfirmButton);

  Event<> onConfirm;
  Event<> onGainedFocus;
  Event<> onLostFocus;

 protected:
  void OnGainedFocus() override;
  void OnLostFocus() override;
  void OnConfirmed() override;
};

}  // namespace skerwind
