#pragma once

#include "engine/canvas/canvas_element.h"
#include "engine/canvas/events/pointer_event.h"

namespace engine {

/// Moves `content` inside a viewport by dragging, flinging and the wheel. It clips nothing by
/// itself: give the viewport a `RectMask`, and something that takes hits.
class ScrollView : public CanvasElement,
                   public IDragHandler,
                   public IPointerDownHandler,
                   public IScrollHandler {
 public:
  REFLECT(ScrollView, CanvasElement);

  /// `viewport`, or its own rectangle without one.
  Ref<RectTransform> View() const { return viewport ? viewport : GetRectTransform(); }

  /// (0, 0) shows the content's bottom left and (1, 1) its top right; beyond while overstretched.
  /// On an axis where the content fits, it reads as at the left or the top.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);

  void StopMovement() { velocity = kZero2; }
  bool IsDragging() const { return isDragging; }

  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerDown(PointerEvent&) override { StopMovement(); }
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  Ref<RectTransform> thumb;  ///< Optional. Spans the share of its parent that is in view.
  bool horizontal = false;
  bool vertical = true;
  bool elastic = true;          ///< Whether it can be pulled past its ends, to spring back.
  float springTime = 0.1f;      ///< Seconds.
  float deceleration = 0.135f;  ///< The share of a fling's speed that is left after a second.
  float wheelStep = 90;         ///< Units a notch.

  /// With the normalised position, in each frame in which the content moved or a size changed.
  Event<Vec2> onValueChanged;

 private:
  Rect ContentBounds() const { return content->BoundsIn(View().Get()); }
  /// How far the content, were it moved by `shift`, would have to move back to fill the view.
  Vec2 Overshoot(Vec2 shift = kZero2) const;
  void MoveContent(Vec2 shift);
  void Coast(float seconds);
  void Announce();
  void PlaceThumb();

  Vec2 velocity;
  bool isDragging = false;
  int dragPointer = 0;
  Vec2 dragStart;
  Vec2 contentAtDragStart;
  Vec2 lastPosition;
  std::optional<std::pair<Rect, Rect>> announced;  ///< The view and the content's bounds.
};

}  // namespace engine
