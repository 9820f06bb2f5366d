#pragma once

#include "engine/canvas/canvas_element.h"
#include "game/prelude.h"

namespace engine {
class ScrollView;
}

namespace skerwind {

/// Keeps an item's picture inside its scroll view: pressed against the edge, and shrinking as the
/// item itself is scrolled out.
class ScaledScrollItem : public CanvasElement {
 public:
  REFLECT(ScaledScrollItem, CanvasElement);

  void OnCreate() override;
  void OnDestroy() override;

  float scaleFactor = 1;      ///< From 0, which never shrinks it, to 1.
  Ref<RectTransform> target;  ///< The picture, which is moved and scaled.

 private:
  void OnScrollValueChanged();

  Ref<ScrollView> scrollRect;
};

}  // namespace skerwind
