/*
 * Moves a content rectangle within a view by drags, the wheel and its own momentum. Pointer
 * handlers shift the content at once; the late update then either tracks the speed of a drag in
 * progress or lets the content coast and spring back. Overshoot is the shared rule for where the
 * ends are, and velocity carries a drag's speed into the fling. The thumb and the listeners follow
 * last.
 */
#include "engine/canvas/scroll_view.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout/layout.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr float kRestingSpeed = 1;
constexpr float kRestingDistance = 0.01f;
constexpr float kSpeedTrackingRate = 10;
constexpr float kRubberStiffness = 0.55f;

/// Pulling further gives less and less, and never a whole view.
float Rubber(float stretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100, a stretch of 100 gives 100 * (1 - 1 / 1.55), about 35.
  return (1 - 1 / (std::abs(stretch) * kRubberStiffness / viewSize + 1)) * viewSize * Sign(stretch);
}

}  // namespace

DECLARE(ScrollView) {
  FIELDS(content, viewport, thumb, horizontal, vertical, elastic, springTime, deceleration,
         wheelStep, onValueChanged);
}

Vec2 ScrollView::NormalizedPosition() const {
  const Rect view = View()->GetRect();
  const Rect bounds = ContentBounds();
  Vec2 position(0, 1);
  for (const int axis : {kHorizontal, kVertical}) {
    const float range = (bounds.Size() - view.Size())[axis];
    if (range > kRestingDistance) position[axis] = (view.Min() - bounds.Min())[axis] / range;
  }
  return position;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  Layout::RebuildDirty();
  const Vec2 range = glm::max(ContentBounds().Size() - View()->Size(), kZero2);
  // Content moves against the position: with a vertical range of 200, going from 1 to 0 raises it
  // by 200.
  MoveContent((NormalizedPosition() - position) * range);
  StopMovement();
}

Vec2 ScrollView::Overshoot(Vec2 shift) const {
  const Rect view = View()->GetRect();
  const Rect bounds = ContentBounds();
  // Content that is too small to fill the view rests where its pivot says.
  const Vec2 slack = glm::max(view.Size() - bounds.Size(), kZero2);
  const Vec2 min = bounds.Min() + shift - slack * content->Pivot();
  const Vec2 max = min + bounds.Size() + slack;
  // The slack makes the box at least as large as the view, so at most one of the two terms counts
  // on an axis. A view from 0 to 100 and content from 20 to 220 give -20.
  const Vec2 back = glm::min(view.Min() - min, kZero2) + glm::max(view.Max() - max, kZero2);
  return back * Vec2(horizontal, vertical);
}

void ScrollView::MoveContent(Vec2 shift) {
  content->SetAnchoredPosition(content->AnchoredPosition() + shift * Vec2(horizontal, vertical));
}

void ScrollView::LateUpdate() {
  if (!content) return;
  Layout::RebuildDirty();
  const float seconds = Time::UnscaledDelta();
  if (isDragging) {
    // Smoothed, so that one uneven frame does not decide the fling: at 0.02 seconds a frame, a
    // fifth of the new speed is taken in.
    velocity = Lerp(velocity, (content->AnchoredPosition() - lastPosition) / seconds,
                    seconds * kSpeedTrackingRate);
  } else {
    Coast(seconds);
  }
  lastPosition = content->AnchoredPosition();
  Announce();
}

void ScrollView::Coast(float seconds) {
  const Vec2 overshoot = Overshoot();
  Vec2 shift;
  for (const int axis : {kHorizontal, kVertical}) {
    if (elastic && std::abs(overshoot[axis]) > kRestingDistance) {
      // The fling's speed feeds the spring, so content flung past an end turns back without a
      // jump.
      shift[axis] = SmoothDamp(0, overshoot[axis], velocity[axis], springTime, kInfinity, seconds);
    } else {
      velocity[axis] *= std::pow(deceleration, seconds);
      if (std::abs(velocity[axis]) < kRestingSpeed) velocity[axis] = 0;
      shift[axis] = velocity[axis] * seconds;
    }
  }
  if (!elastic) shift += Overshoot(shift);
  if (Length(shift) > 0) MoveContent(shift);
}

void ScrollView::Announce() {
  const std::pair now(View()->GetRect(), ContentBounds());
  const auto before = std::exchange(announced, now);
  if (before && before->first == now.first &&
      Distance(before->second.Min(), now.second.Min()) < kRestingDistance &&
      Distance(before->second.Max(), now.second.Max()) < kRestingDistance) {
    // The old record is kept, so that drift too slow to count in one frame adds up until it does.
    announced = before;
    return;
  }
  PlaceThumb();
  onValueChanged(NormalizedPosition());
}

void ScrollView::PlaceThumb() {
  if (!thumb) return;
  const int axis = vertical ? kVertical : kHorizontal;
  const Rect view = View()->GetRect();
  const Rect bounds = ContentBounds();
  thumb->sceneObject->SetActive(bounds.Size()[axis] > view.Size()[axis] + kRestingDistance);
  Vec2 min = thumb->AnchorMin();
  Vec2 max = thumb->AnchorMax();
  min[axis] = bounds.PointToNormalized(view.Min())[axis];
  max[axis] = bounds.PointToNormalized(view.Max())[axis];
  thumb->SetAnchors(min, max);
}

void ScrollView::OnDisable() {
  isDragging = false;
  StopMovement();
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
  const std::optional<Vec2> point = ScreenToLocal(*View(), event.position);
  if (!content || !point || event.button != PointerButton::Left) return;
  isDragging = true;
  dragPointer = event.pointerId;
  dragStart = *point;
  contentAtDragStart = content->AnchoredPosition();
  StopMovement();
}

void ScrollView::OnDrag(PointerEvent& event) {
  const std::optional<Vec2> point = ScreenToLocal(*View(), event.position);
  if (!isDragging || event.pointerId != dragPointer || event.button != PointerButton::Left ||
      !point)
    return;
  // Reckoned from the drag's start, not from the last event, so the rubber applies to the whole
  // pull and does not compound.
  Vec2 shift = contentAtDragStart + *point - dragStart - content->AnchoredPosition();
  const Vec2 overshoot = Overshoot(shift);
  // First to the end, then past it again by the rubber's share.
  shift += overshoot;
  if (elastic)
    shift -= Vec2(Rubber(overshoot.x, View()->Size().x), Rubber(overshoot.y, View()->Size().y));
  MoveContent(shift);
}

void ScrollView::OnEndDrag(PointerEvent& event) {
  // The velocity is left as it is, which is what makes the fling.
  if (event.pointerId == dragPointer && event.button == PointerButton::Left) isDragging = false;
}

void ScrollView::OnScroll(PointerEvent& event) {
  if (!content) return;
  const float distance = event.scroll * wheelStep;
  const Vec2 shift = vertical ? Vec2(0, -distance) : Vec2(distance, 0);
  // The wheel stops at the ends even when elastic.
  MoveContent(shift + Overshoot(shift));
  StopMovement();
}

}  // namespace engine
