#pragma once

#include "game/foundation/pools/local_pool.h"

namespace skerwind {

/// Makes any object poolable: it is on while handed out and off while spare.
class DefaultPoolableMono : public Component, public IPoolable {
 public:
  REFLECT(DefaultPoolableMono, Component);

  void OnRemoved() override { sceneObject->SetActive(true); }
  void OnReturned() override { sceneObject->SetActive(false); }
};

}  // namespace skerwind
