#pragma once

#include <functional>

#include "engine/core/event.h"

namespace engine {

/// Where in a frame an engine layer does its work, in this order.
enum class Phase {
  Begin,      ///< Scenes finish loading.
  Input,      ///< Devices are read and pointer events sent.
  FixedStep,  ///< After the components' fixed updates, once for each fixed step.
  Animation,  ///< After updates, routines and delayed calls.
  Late,       ///< After late updates: particles, sound.
  Canvas,
  Draw,
  Reset,  ///< No part of a frame: `World::Reset` has destroyed everything. Forget static state.
};

/// Adds a function to every frame, as a constant at namespace scope. Within a phase, a lower
/// `order` runs first.
struct RegisterSystem {
  RegisterSystem(Phase phase, void (*run)(), int order = 0);
};

/// All scenes and objects, and the frame that drives them.
namespace World {

/// Input, fixed steps, first-frame hooks, updates, routines and delayed calls, animators, late
/// updates, canvas, drawing, destruction. `seconds` is the unscaled time since the last frame.
void RunFrame(float seconds);

/// Destroys every scene, object and asset, running their hooks, and starts time and instance ids
/// anew. Not for use inside a frame.
void Reset();

/// Asks whoever runs the frames to stop after this one, or once nothing holds the quit. Asked
/// again while something holds it, they stop even so.
void RequestQuit();
/// A quit was asked for and nothing holds it: whoever runs the frames stops.
bool IsQuitRequested();
/// While `busy` answers true, an asked-for quit waits and the frames go on, so that what is busy
/// can end and ask the player what it must first. Forgotten at `Reset`.
void HoldQuitWhile(std::function<bool()> busy);
/// A quit was asked for once and something holds it.
bool IsQuitHeld();

/// Raises `onQuit` and then resets. Called once by whoever ran the frames.
void Shutdown();
/// True while `Shutdown` or `Reset` is tearing things down.
bool IsShuttingDown();

/// Raised at an orderly quit while everything still stands.
inline Event<> onQuit;
/// The window gained or lost the focus.
inline Event<bool> onFocus;
/// The program was sent to the background (true) or came back.
inline Event<bool> onSuspend;

}  // namespace World
}  // namespace engine
