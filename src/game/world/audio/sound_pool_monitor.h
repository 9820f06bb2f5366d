#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class SoundManager;
}

namespace skerwind {

/// Publishes how many voices the sound manager on or above its object has left. While there is no
/// monitor, they count as endless.
class SoundPoolMonitor : public Component {
 public:
  REFLECT(SoundPoolMonitor, Component);

  static inline int poolSize = kMaxInt;
  static inline int availableVoices = kMaxInt;
  static inline int usedVoices = 0;

  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Ref<SoundManager> manager;
};

}  // namespace skerwind
