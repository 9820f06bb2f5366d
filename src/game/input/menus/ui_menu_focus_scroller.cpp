/*
 * Scrolls a view so that the focused control of a menu comes to the middle of it. Menu events
 * choose the target and switch the component on; LateUpdate then does the moving, and switches it
 * off on arrival or when there is no target. While snapFrames is above zero, jumping takes the
 * place of easing.
 */
#include "game/input/menus/ui_menu_focus_scroller.h"

#include "engine/canvas/scroll_view.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "game/foundation/math/extra_math.h"
#include "game/foundation/scene/transform_extensions.h"
#include "game/input/menus/ui_menu.h"
#include "game/input/menus/ui_navigable.h"

namespace skerwind {
namespace {

/// The share of the distance that easing leaves after one second.
constexpr float kEaseLeft = 0.0001f;
/// Normalised units a second that it moves besides, so that it arrives.
constexpr float kSteadySpeed = 0.2f;
constexpr Vec2 kTopLeft(0, 1);

}  // namespace

DECLARE(UIMenuFocusScroller) { FIELDS(scrollRect, uiMenu); }

void UIMenuFocusScroller::OnCreate() {
  if (!scrollRect) scrollRect = GetComponentInChildren<ScrollView>(Inactive::Include);
  content = scrollRect->content;
  viewPort = scrollRect->View();
  if (!uiMenu) uiMenu = GetComponentInParent<UIMenu>(Inactive::Include);
  uiMenu->onFocusedNavigableChanged.Add(this, &Self::Retarget);
  uiMenu->forceScrollToNavigable.Add(this, &Self::ScrollTo);
  uiMenu->onClosed.Add(this, [this] { snapFrames = 0; });
  uiMenu->onOpened.Add(this, [this] {
    if (!uiMenu->RememberFocusOnClose()) snapFrames = SNAP_FRAMES;
  });
  SetEnabled(false);
}

void UIMenuFocusScroller::OnDestroy() {
  if (!uiMenu) return;
  uiMenu->onFocusedNavigableChanged.RemoveAllOf(this);
  uiMenu->forceScrollToNavigable.RemoveAllOf(this);
  uiMenu->onClosed.RemoveAllOf(this);
  uiMenu->onOpened.RemoveAllOf(this);
}

void UIMenuFocusScroller::Retarget(Ref<IUINavigable> target) {
  navigable = target;
  // A target outside the content switches the component off, since scrolling could not bring it
  // into view.
  SetEnabled(target && IsDescendentOf(target->GetTransform(), content));
}

void UIMenuFocusScroller::ScrollTo(Ref<IUINavigable> target, bool) {
  Retarget(target);
  snapFrames = SNAP_FRAMES;
  // Comes after Retarget, which may just have switched the component off; a forced scroll to null
  // still runs, and goes to the top left.
  SetEnabled(true);
}

void UIMenuFocusScroller::LateUpdate() {
  if (snapFrames >= 1) {
    scrollRect->SetNormalizedPosition(navigable ? GetTargetNormalizedPos(*navigable) : kTopLeft);
    --snapFrames;
    return;
  }
  if (!navigable) {
    SetEnabled(false);
    return;
  }
  const Vec2 target = GetTargetNormalizedPos(*navigable);
  const float dt = Time::UnscaledDelta();
  Vec2 position = scrollRect->NormalizedPosition();
  position = ExtraMath::ExpLerpTowards(position, target, kEaseLeft, dt);
  position = MoveTowards(position, target, kSteadySpeed * dt);
  scrollRect->SetNormalizedPosition(position);
  if (SqrDistance(position, target) < 1e-10f) SetEnabled(false);
}

// Measures from the content's top right corner. With content 1000 high, a view of 200 and a target
// 300 below the top, d is 200 out of a range of 800, which gives 0.75. A target 50 below the top
// gives a d of -50, clamped so that the result is 1, the top.
Vec2 UIMenuFocusScroller::GetTargetNormalizedPos(const IUINavigable& target) const {
  const RectTransform* rect = RectOf(*target.GetTransform()->sceneObject);
  const Vec3 world = rect ? rect->TransformPoint({rect->GetRect().Center(), 0})
                          : target.GetTransform()->Position();
  const Vec3 local = content->InverseTransformPoint(world);
  const Vec2 size = content->Size();
  const Vec2 fromTopRight = Vec2(local.x, local.y) - (1.0f - content->Pivot()) * size;
  const Vec2 view = viewPort->Size();
  const Vec2 d = -fromTopRight - view / 2.0f;
  const Vec2 range = size - view;
  Vec2 result(0);
  for (const int axis : {kHorizontal, kVertical}) {
    // An axis on which the content fits the view stays at 0, which also avoids dividing by a zero
    // range.
    if (range[axis] > 0) result[axis] = 1 - Clamp01(d[axis] / range[axis]);
  }
  return result;
}

}  // namespace skerwind
