#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// A turntable: one equal step about its own vertical axis each frame, however long that takes.
class Rotator : public Component {
 public:
  REFLECT(Rotator, Component);

  void Update() override;

  int turns = 360;       ///< Frames for a full circle.
  Event<> onRevolution;  ///< After the first full circle only.

 private:
  int iterator = 0;
};

}  // namespace skerwind
