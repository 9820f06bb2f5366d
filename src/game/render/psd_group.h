#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/gfx/sprite_renderer.h"
#include "game/prelude.h"

namespace skerwind {

/// One group of a layered picture, such as a hero's beard: its rectangles in local units, the
/// renderers of its layers, and the words of its name, which say how a look uses it.
class PsdGroup : public Component {
 public:
  REFLECT(PsdGroup, Component);

  Bounds innerBounds() const { return BoundsOf(innerRect); }
  Bounds outerBounds() const { return BoundsOf(outerRect); }

  /// Splits the object's name at each blank; two blanks in a row give an empty word.
  void SetupSplitName();
  /// Colours every layer, alpha included.
  void SetColor(Color color);

  Rect innerRect;  ///< Tight round what is drawn.
  Rect outerRect;
  std::vector<Ref<SpriteRenderer>> spriteRenderers;
  std::vector<std::string> splitName;

 private:
  static Bounds BoundsOf(const Rect& rect) {
    return Bounds(Vec3(rect.Center(), 0), Vec3(rect.Size(), 0));
  }
};

}  // namespace skerwind
