#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Text;
}

namespace skerwind {

/// Writes the frames per second, steadied over the last few frames, into a label.
class FrameRate : public Component {
 public:
  REFLECT(FrameRate, Component);

  void Update() override;

  Ref<Text> text;

 private:
  float smoothFrameTime = 0;
};

}  // namespace skerwind
