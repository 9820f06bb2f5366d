/*
 * Recomputes the picture's place and scale on each scroll event, from the bounds of the item
 * rather than those of the picture.
 */
#include "game/uikit/layout/scaled_scroll_item.h"

#include "engine/canvas/scroll_view.h"

namespace skerwind {

DECLARE(ScaledScrollItem) { FIELDS(scaleFactor, target); }

void ScaledScrollItem::OnCreate() {
  scrollRect = GetComponentInParent<ScrollView>();
  scrollRect->onValueChanged.Add(this, &ScaledScrollItem::OnScrollValueChanged);
}

void ScaledScrollItem::OnDestroy() {
  if (scrollRect) scrollRect->onValueChanged.RemoveAllOf(this);
}

void ScaledScrollItem::OnScrollValueChanged() {
  const Ref<RectTransform> view = scrollRect->View();
  const Rect item = GetRectTransform()->BoundsIn(view.Get());
  Vec2 center;
  float shrink = 0;
  for (const int axis : {kHorizontal, kVertical}) {
    const float half = item.Size()[axis] / 2;
    center[axis] = Clamp(item.Center()[axis], view->GetRect().Min()[axis] + half,
                         view->GetRect().Max()[axis] - half);
    const float outside = item.Center()[axis] - center[axis];
    if (outside == 0) continue;
    // In a view from 0 to 300, an item 100 wide centred at 280 is clamped to 250, so it is 30
    // outside and the share is 0.3 at factor 1. The centre becomes 265 and the scale 0.7, which
    // keeps the edge of an equally large picture at 300.
    const float share = Clamp01(std::abs(outside) / item.Size()[axis]) * Clamp01(scaleFactor);
    center[axis] += half * share * Sign(outside);
    // One scale serves both axes, so the larger share wins and the picture keeps its proportions.
    shrink = std::max(shrink, share);
  }
  target->SetPosition(view->TransformPoint({center, 0}));
  target->SetLocalScale(Vec3(1 - shrink));
}

}  // namespace skerwind
