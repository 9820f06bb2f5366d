#pragma once

#include "engine/canvas/events/pointer_event.h"
#include "engine/core/layers.h"
#include "engine/physics/raycast_hit.h"
#include "game/gameflow/states/state_listener.h"

namespace skerwind {

class ClickPasser;
class LevelSquadCommands;

/// A world object that takes a click that the interface passed through to it.
class IPassedClick {
 public:
  virtual ~IPassedClick() = default;
  virtual void OnPassedClick(Ref<ClickPasser> clickPasser, const PointerEvent& eventData,
                             const RaycastHit& raycastHit) = 0;
};

/// The same for a double click; nothing passes one yet.
class IPassedDoubleClick {
 public:
  virtual ~IPassedDoubleClick() = default;
  virtual void OnPassedDoubleClick(ClickPasser& clickPasser, PointerEvent& eventData) = 0;
};

/// Lies on an interface element over the island and hands a click on it through to the world
/// below: a squad there is selected, and anything else that takes passed clicks is told. It works
/// only while its state rules hold.
class ClickPasser : public StateListener, public IPointerClickHandler {
 public:
  REFLECT(ClickPasser, StateListener);

  /// The first hit of a ray from the level camera through the event's screen point; empty when it
  /// strikes nothing or there is no level camera.
  static RaycastHit GetHitAtMouse(const PointerEvent& eventData, LayerMask mask);

  /// The squads that a passed click selects; the level's adapter, or a test's.
  void SetCommands(LevelSquadCommands* value) { commands = value; }

  void OnPointerClick(PointerEvent& eventData) override;

  LayerMask clickMask0;

 private:
  LevelSquadCommands* commands = nullptr;
};

}  // namespace skerwind
