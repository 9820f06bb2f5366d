/*
 * Turns each gesture into changes of the mouse's state or posted input events, then steps the
 * session until no input is pending. Mouse gestures go through `mouse`, while touches, keys, pads
 * and text are posted as events. Gestures are built from the smaller ones, so a drag is a press,
 * ten settled moves and a release.
 */
#include "lab/player.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/gfx/screen.h"

namespace lab {

using namespace engine;

namespace {

constexpr int kDragFrames = 10;

// Flips the row: at a height of 720, row 0 becomes 719 and row 719 becomes 0.
Vec2 FromBottom(Vec2 point) { return {point.x, Screen::Height() - 1 - point.y}; }

}  // namespace

// Steps at least once even with nothing pending, unless a quit was requested, which also ends the
// wait.
void Player::Settle() {
  while (!World::IsQuitRequested()) {
    session.Step();
    if (!HasPendingInput()) return;
  }
}

void Player::Move(Vec2 point) {
  mouse.Move(FromBottom(point));
  Settle();
}

void Player::Click(Vec2 point, PointerButton button) {
  Press(point, button);
  Release(button);
}

void Player::Press(Vec2 point, PointerButton button) {
  Move(point);
  mouse.Press(button, true);
  Settle();
}

void Player::Release(PointerButton button) {
  mouse.Press(button, false);
  Settle();
}

void Player::Drag(Vec2 from, Vec2 to, PointerButton button) {
  Move(from);
  mouse.Press(button, true);
  Settle();
  for (int frame = 1; frame <= kDragFrames; ++frame) {
    Move(Lerp(from, to, float(frame) / kDragFrames));
  }
  mouse.Press(button, false);
  Settle();
}

void Player::Flick(Vec2 from, Vec2 to, PointerButton button) {
  Move(from);
  mouse.Press(button, true);
  Settle();
  // Stops at nine tenths. The last tenth and the release below share one Settle, so the pointer
  // never rests at `to` while held.
  for (int frame = 1; frame < kDragFrames; ++frame) {
    Move(Lerp(from, to, float(frame) / kDragFrames));
  }
  mouse.Move(FromBottom(to));
  mouse.Press(button, false);
  Settle();
}

void Player::Wheel(float notches) {
  mouse.Roll(notches);
  Settle();
}

void Player::Tap(Vec2 point) {
  const Vec2 at = FromBottom(point);
  PressAndRelease(TouchEvent{0, TouchPhase::Began, at.x, at.y},
                  TouchEvent{0, TouchPhase::Ended, at.x, at.y}, 0);
}

void Player::Key(KeyCode key, float heldSeconds) {
  PressAndRelease(KeyEvent{key, true}, KeyEvent{key, false}, heldSeconds);
}

void Player::PlugPad(int pad) {
  if (std::ranges::count(pluggedPads, pad) > 0) return;
  pluggedPads.push_back(pad);
  PostInput(PadConnectedEvent{pad, pad == 0 ? "Lab pad" : fmt::format("Lab pad {}", pad + 1),
                              PadModel::XboxOne});
  Settle();
}

void Player::Pad(PadElement element, float value, float heldSeconds, int pad) {
  PlugPad(pad);
  PressAndRelease(PadEvent{pad, element, value}, PadEvent{pad, element, 0}, heldSeconds);
}

void Player::Type(const std::string& text) {
  PostInput(TextEvent{text});
  Settle();
}

// The press is settled before the wait, so even with zero `heldSeconds` the release is posted only
// after a step.
void Player::PressAndRelease(InputEvent press, InputEvent release, float heldSeconds) {
  PostInput(press);
  Settle();
  session.Wait(heldSeconds);
  PostInput(release);
  Settle();
}

}  // namespace lab
