#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Lets content bind calls to an object's creation, its first frame and each frame.
class MonoEvents : public Component {
 public:
  REFLECT(MonoEvents, Component);

  void OnCreate() override { onAwake(); }
  void OnStart() override { onStart(); }
  void Update() override { onUpdate(); }

  Event<> onAwake;
  Event<> onStart;
  Event<> onUpdate;
};

/// Lists of calls that a binding or an animation event can run by number.
class EventArray : public Component {
 public:
  REFLECT(EventArray, Component);

  void ExecuteEvent(int index) { events.at(index)(); }

  std::vector<Event<>> events;
};

}  // namespace skerwind
