#pragma once

#include <string_view>
#include <vector>

#include "engine/input/controller.h"
#include "game/foundation/access/singleton.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/input/input_map_action_reference.h"
#include "game/input/menus/ui_pad_action.h"

namespace engine {
class Sprite;
}

namespace skerwind {

class GamepadIconCollection;
class UIMenu;

/// The menu system's one manager, in the main scene. It keeps the stack of open menus, whose top is
/// the active menu, and hands that menu the player's menu actions and stick steps, repeating these
/// while the stick is held. Menus enter and leave the stack only by opening and closing.
class UIManager : public Singleton<UIManager>, public IGameSetup {
 public:
  REFLECT(UIManager, Component);

  /// The top of the stack, or null.
  Ref<UIMenu> ActiveMenu() const;
  /// There is an active menu, it does not block input, and no console is open.
  bool ReceivingInput() const;

  /// Pushes it, even when it is already on the stack. Below a run of menus that keep the focus, it
  /// waits its turn.
  void Add(UIMenu& menu);
  void Remove(UIMenu& menu, bool includeChildren);
  /// Takes its first entry off; only the active menu's going moves the focus.
  void RemoveSingle(UIMenu& menu);
  /// Closes what lies above it and allows it, then removes it. When it is not on the stack at all,
  /// every menu that allows it is closed.
  void RemoveWithChildren(UIMenu& menu);
  void CloseAll();
  bool StackContains(const UIMenu& menu) const;
  const std::vector<Ref<UIMenu>>& MenuStack() const { return menuStack; }

  Ref<GamepadIconCollection> GetIconCollection() const { return pcControllerIcons; }
  Ref<Sprite> GetActionIcon(EUIPadAction action) const;
  /// PlayStation and dual Switch pads have sets of their own; every other pad has the Xbox set.
  Ref<GamepadIconCollection> GetIconsForJoystick(std::string_view hardwareGuid) const;

  void OnCreate() override;
  void OnGameAwake() override;
  void Update() override;
  void OnDestroy() override;

  Ref<GamepadIconCollection> xboxPadIcons;
  Ref<GamepadIconCollection> switchPadIcons;
  Ref<GamepadIconCollection> playstationPadIcons;
  Ref<GamepadIconCollection> pcControllerIcons;  ///< The set in use.

  /// With the new active menu, which may be null.
  Event<Ref<UIMenu>> onActiveMenuChanged;

  const InputMapActionReference uiHorizontal = "UIHorizontal";
  const InputMapActionReference uiVertical = "UIVertical";
  const InputMapActionReference uiSubmit = "UISubmit";
  const InputMapActionReference uiSecondary = "UISecondary";
  const InputMapActionReference uiTertiary = "UITertiary";
  const InputMapActionReference uiCancel = "UICancel";
  const InputMapActionReference uiTabLeft = "UITabLeft";
  const InputMapActionReference uiTabRight = "UITabRight";

  /// The platform's own interface has the input: menus get no stick and no action.
  bool blockUIInput = false;

 private:
  static inline DebugChannelGroup dbgGroup{"UIManager", EVerbosity::Quiet, 100};

  void OnUIAction(EUIPadAction action);
  void NavigateWith(Vec2 input);
  void OnControllerTypeChanged(ControllerType type);
  void CheckInvertedSelect();
  void ListenToActions(bool listen);

  std::vector<Ref<UIMenu>> menuStack;
  bool invalidateInput = false;
  /// The frame in which the pad took over. A pad taken up at its first press is read from the
  /// next frame on, so a frame without input then does not end the wait for that press to end.
  int padTookOverFrame = -1;
  Vec2 previousInput{0};
  Vec2 pendingInput{0};
  float lastNavTime = -3.4028235e38f;
  float repeatTime = 0.3f;
};

}  // namespace skerwind
