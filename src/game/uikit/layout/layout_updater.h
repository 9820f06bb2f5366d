#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Has the layouts below an element worked out at once, when an event asks or when it comes on.
class LayoutUpdater : public Component {
 public:
  REFLECT(LayoutUpdater, Component);

  /// Does nothing while `root` is inactive.
  void UpdateLayouts();

  void OnEnable() override;

  Ref<Transform> root;  ///< Its own transform, unless set.
  bool updateOnEnable = false;
};

}  // namespace skerwind
