/*
 * Declares the events as fields and `ExecuteEvent` as an operation.
 */
#include "game/foundation/scene/event_components.h"

namespace skerwind {

DECLARE(MonoEvents) { FIELDS(onAwake, onStart, onUpdate); }

DECLARE(EventArray) {
  FIELDS(events);
  OPERATIONS(ExecuteEvent);
}

}  // namespace skerwind
