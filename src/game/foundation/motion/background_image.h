#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Keeps a unit quad filling the view of the orthographic main camera, just inside its far plane.
class BackgroundImage : public Component {
 public:
  REFLECT(BackgroundImage, Component);

  void LateUpdate() override;
};

}  // namespace skerwind
