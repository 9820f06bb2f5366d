#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/input/player_maps.h"
#include "engine/math/vector.h"

namespace engine {

/// A player: the actions that its pads feed through the control maps, and for player 0, the game's
/// own, also the keyboard and the mouse. Actions go by the ids of `ControlScheme`; an unknown one
/// is always at rest. A pad is held by one player at most.
class InputPlayer {
 public:
  /// Made at its first use; throws for a negative id. `World::Reset` forgets every player, and a
  /// new player 0 comes without handlers.
  static InputPlayer& Get(int playerId = 0);
  /// The player that holds the pad, or null.
  static InputPlayer* HolderOf(int padId);

  explicit InputPlayer(int id = 0);

  int Id() const { return id; }

  /// From -1 to 1 before the action's sensitivity, except that the mouse adds what it moved.
  float Axis(int action) const { return StateOf(action).value; }
  /// No longer than 1.
  Vec2 Axis2D(int xAction, int yAction) const;

  // An action is a button while it is pushed more than half way.
  bool Button(int action) const;
  bool ButtonDown(int action) const;
  bool ButtonUp(int action) const;
  bool NegativeButton(int action) const;
  bool NegativeButtonDown(int action) const;
  bool NegativeButtonUp(int action) const;

  // Raised at the start of the frame, before any update, with the action's value: above 0 for a
  // press, below 0 for a negative press.
  Event<float>& OnButtonDown(int action) { return EditState(action).onDown; }
  Event<float>& OnNegativeButtonDown(int action) { return EditState(action).onNegativeDown; }
  /// In every frame in which the axis is not at rest, with its value.
  Event<float>& OnAxisActive(int action) { return EditState(action).onActive; }

  /// The player's controller that was used last, or null. A touch counts as the mouse.
  const Controller* LastActiveController() const;
  /// The connected pad that was used last, whether or not it is the player's; or null.
  const Controller* LastActivePad() const;

  /// The ids of the player's pads. A pad that is plugged in while player 0 has none joins it by
  /// itself.
  const std::vector<int>& Pads() const { return pads; }
  bool HasController(ControllerType type, int id) const;
  /// The pad gets the default maps, unless the player or another already holds it.
  void AssignPad(int id);
  /// The pad is taken from every other player that holds it, and assigned to this one.
  void TakePad(int id);
  void RemovePad(int id);
  void RemoveAllPads();

  /// Reads the devices, and raises this frame's events.
  void BeginFrame();

  PlayerMaps maps;
  bool isTyping = false;  ///< While a text field has the keyboard, its editing keys feed no action.

  Event<const Controller&> onPadConnected;
  /// The pad is still the player's, if it was, while this is raised.
  Event<const Controller&> onPadDisconnecting;

 private:
  struct ActionState {
    float value = 0;
    float previous = 0;
    Event<float> onDown;
    Event<float> onNegativeDown;
    Event<float> onActive;
  };

  const ActionState& StateOf(int action) const;
  ActionState& EditState(int action);
  void FollowPlugs();
  void FollowActivity();
  void ReadActions();
  void RaiseActionEvents();

  int id = 0;
  std::vector<ActionState> actions;
  ActionState unknownAction;
  std::vector<int> pads;
  std::vector<int> knownPads;
  std::optional<ControllerType> lastActiveType;
  int lastActiveId = 0;
  std::optional<int> lastActivePad;
};

}  // namespace engine
