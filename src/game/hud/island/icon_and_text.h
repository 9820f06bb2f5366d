#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class CanvasImage;
}

namespace skerwind {

class MaskedSprite;

/// Pictures and the terms that go with them, side by side, as a screen's content lays them out.
/// Nothing reads them: they are the content's own record.
class IconAndText : public Component {
 public:
  REFLECT(IconAndText, Component);

  std::vector<Ref<CanvasImage>> images;
  std::vector<std::string> terms;
  std::vector<Ref<MaskedSprite>> maskedSprites;
};

}  // namespace skerwind
