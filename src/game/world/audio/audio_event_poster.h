#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Lets event bindings and animation events make sounds.
class AudioEventPoster : public Component {
 public:
  REFLECT(AudioEventPoster, Component);

  void PostEvent(const std::string& eventName);
  /// With this object as the emitter.
  void PostEventHere(const std::string& eventName);
};

}  // namespace skerwind
