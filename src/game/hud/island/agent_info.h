#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Text;
}

namespace skerwind {

class HeadshotImage;
class VikingReference;

/// One raider kind's entry in a list of enemies: its head, the picture shown while the kind has
/// never been met, and a label such as its kill count. It has no behaviour of its own.
class AgentInfo : public Component {
 public:
  REFLECT(AgentInfo, Component);

  Ref<HeadshotImage> image;
  Ref<HeadshotImage> unseenImage;
  Ref<Text> text;
  Ref<VikingReference> vikingReference;
};

}  // namespace skerwind
