/*
 * Measures an element in world units, as screen fractions or together with its children, each time
 * through GetWorldSpaceRect.
 */
#include "game/render/canvas/rect_transform_extensions.h"

#include "engine/gfx/screen.h"
#include "game/foundation/math/extra_math.h"

namespace skerwind {
inline namespace RectTransformExtensions {

Rect GetWorldSpaceRect(const RectTransform& element) {
  const Rect& local = element.GetRect();
  return Rect::FromMinMax(Vec2(element.TransformPoint({local.Min(), 0})),
                          Vec2(element.TransformPoint({local.Max(), 0})));
}

Rect GetScreenSpaceNormalizedRect(const RectTransform& element) {
  const Rect world = GetWorldSpaceRect(element);
  // Gives fractions only where a world unit is a pixel: 480 across a 1920 wide screen is 0.25.
  const Vec2 screen(Screen::Size());
  return {world.Min() / screen, world.Size() / screen};
}

Rect GetHirearchyRect(const RectTransform& element) {
  // Seeded with the element itself, so one without children returns its own rectangle.
  Rect whole = GetWorldSpaceRect(element);
  for (const Ref<RectTransform>& part : element.GetComponentsInChildren<RectTransform>()) {
    whole = ExtraMath::Encapsulate(whole, GetWorldSpaceRect(*part));
  }
  return whole;
}

}  // namespace RectTransformExtensions
}  // namespace skerwind
