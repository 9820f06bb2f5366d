#pragma once

#include <vector>

#include "engine/host/window/mouse.h"
#include "lab/game_session.h"

namespace lab {

/// A player's hands. Each gesture goes through the game's real input path, and returns once the
/// game has had a frame to answer it. Points are pixels from the top left, as in a picture.
class Player {
 public:
  explicit Player(GameSession& session) : session(session) {}

  // On a phone or tablet the mouse is a finger.
  void Move(engine::Vec2 point);
  void Click(engine::Vec2 point, engine::PointerButton button = engine::PointerButton::Left);
  /// Moves there and holds the button down until `Release`, so that a press can be looked at.
  void Press(engine::Vec2 point, engine::PointerButton button = engine::PointerButton::Left);
  void Release(engine::PointerButton button = engine::PointerButton::Left);
  void Drag(engine::Vec2 from, engine::Vec2 to,
            engine::PointerButton button = engine::PointerButton::Left);
  /// A drag that lets go while it still moves, so that what it drags is thrown.
  void Flick(engine::Vec2 from, engine::Vec2 to,
             engine::PointerButton button = engine::PointerButton::Left);
  void Wheel(float notches);

  void Tap(engine::Vec2 point);
  void Key(engine::KeyCode key, float heldSeconds = 0);
  /// Plugs the pad in first if it is not yet. `value` is -1 to push a stick left or down.
  void Pad(engine::PadElement element, float value = 1, float heldSeconds = 0, int pad = 0);
  void PlugPad(int pad);
  void Type(const std::string& text);

 private:
  /// Runs frames until all that was posted has arrived.
  void Settle();
  void PressAndRelease(engine::InputEvent press, engine::InputEvent release, float heldSeconds);

  GameSession& session;
  engine::Mouse mouse;
  std::vector<int> pluggedPads;
};

}  // namespace lab
