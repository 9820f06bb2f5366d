/*
 * Computes each player's action values once per frame from the devices and raises events for them.
 * The system registered here runs Input::BeginFrame first, then player 0, then the others by
 * rising id. A player follows pads being plugged and unplugged, notes which controller was used,
 * sums its enabled maps into the actions and then calls the action handlers, which therefore see
 * finished values. Pads are kept by id and looked up anew, since the controllers belong to Input.
 */
#include "engine/input/input_player.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/control_scheme.h"
#include "engine/input/input.h"

namespace engine {
namespace {

constexpr float kButtonThreshold = 0.5f;
constexpr int kBeforePointerEvents = -100;

// By id, so that the game's own player reads the devices first.
std::map<int, std::unique_ptr<InputPlayer>> players;

const RegisterSystem kReadInput(
    Phase::Input,
    [] {
      Input::BeginFrame();
      InputPlayer::Get().BeginFrame();
      for (const auto& [id, player] : players) {
        // Player 0 has already run through Get, which also creates it if needed. A handler may
        // create further players during this loop, because inserting into a std::map leaves its
        // iterators valid.
        if (id != 0) player->BeginFrame();
      }
    },
    kBeforePointerEvents);

const RegisterSystem kForgetInput(Phase::Reset, [] {
  Input::Reset();
  players.clear();
});

bool Pushed(float value) { return value > kButtonThreshold; }

bool WasUsed(const Controller& controller) {
  return controller.AnyButtonDown() || controller.AxisMoved();
}

bool LeavesTextField(KeyCode key) {
  return key == KeyCode::Return || key == KeyCode::KeypadEnter || key == KeyCode::Escape;
}

}  // namespace

InputPlayer& InputPlayer::Get(int playerId) {
  if (playerId < 0) Fail("There is no input player {}", playerId);
  std::unique_ptr<InputPlayer>& player = players[playerId];
  if (!player) player = std::make_unique<InputPlayer>(playerId);
  return *player;
}

InputPlayer* InputPlayer::HolderOf(int padId) {
  for (const auto& [id, player] : players) {
    if (player->HasController(ControllerType::Joystick, padId)) return player.get();
  }
  return nullptr;
}

InputPlayer::InputPlayer(int id)
    : maps(ControlScheme::Current().defaultMaps),
      id(id),
      actions(ControlScheme::Current().actions.size()) {
  if (id != 0) return;
  maps.AddController(ControllerType::Keyboard, 0);
  maps.AddController(ControllerType::Mouse, 0);
}

// Every unknown action shares one state, which ReadActions and RaiseActionEvents never touch. It
// stays at 0, and handlers added to it are not called.
const InputPlayer::ActionState& InputPlayer::StateOf(int action) const {
  return action >= 0 && action < std::ssize(actions) ? actions[action] : unknownAction;
}

InputPlayer::ActionState& InputPlayer::EditState(int action) {
  return const_cast<ActionState&>(StateOf(action));
}

Vec2 InputPlayer::Axis2D(int xAction, int yAction) const {
  return ClampLength(Vec2(Axis(xAction), Axis(yAction)), 1);
}

bool InputPlayer::Button(int action) const { return Pushed(Axis(action)); }
// The press lasts one frame: going from 0.4 to 0.6 gives true, and staying at 0.6 gives false
// because the previous value was already past the threshold.
bool InputPlayer::ButtonDown(int action) const {
  return Button(action) && !Pushed(StateOf(action).previous);
}
bool InputPlayer::ButtonUp(int action) const {
  return !Button(action) && Pushed(StateOf(action).previous);
}
bool InputPlayer::NegativeButton(int action) const { return Pushed(-Axis(action)); }
bool InputPlayer::NegativeButtonDown(int action) const {
  return NegativeButton(action) && !Pushed(-StateOf(action).previous);
}
bool InputPlayer::NegativeButtonUp(int action) const {
  return !NegativeButton(action) && Pushed(-StateOf(action).previous);
}

const Controller* InputPlayer::LastActiveController() const {
  return lastActiveType ? Input::FindController(*lastActiveType, lastActiveId) : nullptr;
}

const Controller* InputPlayer::LastActivePad() const {
  return lastActivePad ? Input::FindController(ControllerType::Joystick, *lastActivePad) : nullptr;
}

bool InputPlayer::HasController(ControllerType type, int id) const {
  if (type == ControllerType::Joystick) return std::ranges::count(pads, id) > 0;
  return type != ControllerType::Custom && this->id == 0;
}

void InputPlayer::AssignPad(int id) {
  const Controller* pad = Input::FindController(ControllerType::Joystick, id);
  // HolderOf also finds this player, so assigning a pad twice does not add its maps a second time.
  if (!pad || !pad->connected || HolderOf(id)) return;
  pads.push_back(id);
  maps.AddController(ControllerType::Joystick, id);
  // Taken up at its first use, it is in use from that press on. This frame's activity was read
  // before the pad was the player's: waiting for its next press would make that one the press
  // that switches to the pad, which the menus let pass unheard.
  if (WasUsed(*pad)) {
    lastActiveType = ControllerType::Joystick;
    lastActiveId = lastActivePad.emplace(id);
  }
}

void InputPlayer::TakePad(int id) {
  for (const auto& [playerId, player] : players) {
    // The others must let go first, because AssignPad refuses a pad that has a holder.
    if (player.get() != this) player->RemovePad(id);
  }
  AssignPad(id);
}

void InputPlayer::RemovePad(int id) {
  std::erase(pads, id);
  maps.RemoveController(ControllerType::Joystick, id);
  // LastActiveController then gives null until another controller is used. lastActivePad stays, as
  // it may name a pad that is not the player's.
  if (lastActiveType == ControllerType::Joystick && lastActiveId == id) lastActiveType.reset();
}

void InputPlayer::RemoveAllPads() {
  while (!pads.empty()) RemovePad(pads.back());
}

// The order matters. FollowPlugs comes first so that a newly assigned pad already counts in this
// frame and the maps of an unplugged one are gone before ReadActions looks up their controllers.
void InputPlayer::BeginFrame() {
  FollowPlugs();
  FollowActivity();
  ReadActions();
  RaiseActionEvents();
}

void InputPlayer::FollowPlugs() {
  for (const Controller& pad : Input::Pads()) {
    if (!pad.connected) {
      // Raised before RemovePad, so that the handler can still ask whose pad it was.
      Guarded("a pad's disconnection", [&] { onPadDisconnecting(pad); });
      RemovePad(pad.id);
      std::erase(knownPads, pad.id);
    } else if (std::ranges::count(knownPads, pad.id) == 0) {
      knownPads.push_back(pad.id);
      // Assigned before the event is raised, so that a handler of player 0 already finds the pad
      // in Pads.
      if (id == 0 && pads.empty()) AssignPad(pad.id);
      Guarded("a pad's connection", [&] { onPadConnected(pad); });
    }
  }
}

// Later checks override earlier ones: if the mouse, the keyboard and an own pad are all used in
// one frame, the pad ends up as the last active controller.
void InputPlayer::FollowActivity() {
  const auto activate = [this](const Controller& controller) {
    lastActiveType = controller.type;
    lastActiveId = controller.id;
  };
  if (id == 0) {
    if (WasUsed(Input::Mouse()) || !Input::Touches().empty()) activate(Input::Mouse());
    if (WasUsed(Input::Keyboard())) activate(Input::Keyboard());
  }
  for (const Controller& pad : Input::Pads()) {
    if (!WasUsed(pad)) continue;
    lastActivePad = pad.id;
    if (HasController(pad.type, pad.id)) activate(pad);
  }
}

void InputPlayer::ReadActions() {
  // Moves the last value to previous and starts the new sum at 0.
  for (ActionState& action : actions) action.previous = std::exchange(action.value, 0);
  const auto addMaps = [this](bool ofMouse) {
    for (const auto& map : maps.All()) {
      if (!map->enabled || (map->controllerType == ControllerType::Mouse) != ofMouse) continue;
      // Dereferenced without a check: this relies on FollowPlugs having removed the maps of a pad
      // in the frame of its unplugging, while Input still lists it.
      const Controller& controller = *Input::FindController(map->controllerType, map->controllerId);
      const bool typedOn = isTyping && controller.type == ControllerType::Keyboard;
      for (const ControlBinding& binding : map->bindings) {
        if (typedOn && !LeavesTextField(binding.Key())) continue;
        actions.at(binding.action).value += binding.Contribution(controller.Value(binding.element));
      }
    }
  };
  // The mouse is added after the clamp because its movement may exceed 1. A key and a stick that
  // both give 1 are cut from 2 to 1, and a mouse contribution of 5 then makes 6, which is finally
  // multiplied by the sensitivity.
  addMaps(false);
  for (ActionState& action : actions) action.value = Clamp(action.value, -1, 1);
  addMaps(true);
  const std::vector<InputAction>& definitions = ControlScheme::Current().actions;
  for (size_t i = 0; i < actions.size(); ++i) actions[i].value *= definitions.at(i).sensitivity;
}

void InputPlayer::RaiseActionEvents() {
  // This id is the action's and hides the player's own. An action that jumps from -1 to 0.8 raises
  // onDown and then onActive.
  for (int id = 0; id < std::ssize(actions); ++id) {
    Guarded("an input action's handler", [&] {
      if (ButtonDown(id)) actions[id].onDown(Axis(id));
      if (NegativeButtonDown(id)) actions[id].onNegativeDown(Axis(id));
      if (Axis(id) != 0) actions[id].onActive(Axis(id));
    });
  }
}

}  // namespace engine
