#pragma once

#include "engine/core/component.h"
#include "engine/input/controller.h"
#include "game/foundation/records/shared.h"
#include "game/foundation/states/agent_state.h"
#include "game/input/menus/ui_pad_action.h"
#include "game/prelude.h"

namespace engine {
class CanvasImage;
}

namespace skerwind {

class AnimatedState;
class UIMenu;

/// Catches one pad action for its menu, before the menu's own handling of it.
class UIActionListener : public Component {
 public:
  REFLECT(UIActionListener, Component);

  void ReceiveAction() { onActionRecieved(); }

  EUIPadAction action = EUIPadAction::Secondary;
  Event<> onActionRecieved;
};

/// Shows the pad button of its listener's action beside the control, while a pad is in use or on a
/// console, fading and growing in from 80 %.
class UIActionListenerVisuals : public Component {
 public:
  REFLECT(UIActionListenerVisuals, Component);

  bool IsVisible() const;
  void SetIcon(EUIPadAction action);
  void UpdateIconVisibility(bool snap);

  void OnEnable() override;
  void OnStart() override;
  void Update() override { stateRoot.Update(); }
  void OnDestroy() override;

  Ref<CanvasImage> iconImage;

 private:
  const Shared<AnimatedState>& Visible();
  void OnControllerTypeChanged(ControllerType type);

  AgentStateRoot stateRoot{4};
  Ref<UIMenu> owner;
  Ref<UIActionListener> actionListener;
  Shared<AnimatedState> visible;
};

}  // namespace skerwind
