#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class SetLightingEvent;

/// Collects the light effects. A subclass that drives lit hardware has them paint a request for
/// each update; without one, effects only keep what the game tells them.
class LightEffectManager : public Component {
 public:
  using Effecter = Action<SetLightingEvent&>;

  // Any thread may call these.
  static void RegisterLightEffecter(Effecter effecter);
  static void DeregisterLightEffecter(const Effecter& effecter);

  /// Whether any hardware is driven.
  static bool Active() { return static_cast<bool>(instance); }

 protected:
  /// Lets every effect paint, in the order in which they registered.
  static void ApplyEffect(SetLightingEvent& request);

  static inline Ref<LightEffectManager> instance;
};

}  // namespace skerwind
