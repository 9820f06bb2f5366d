#pragma once

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace engine {

/// Axes are numbered as the components of a `Vec2`.
inline constexpr int kHorizontal = 0;
inline constexpr int kVertical = 1;

/// A transform with a rectangle that is placed against its parent's. Y is up. The anchors are
/// fractions of the parent's rectangle; the pivot, a fraction of its own, is where the transform
/// stands. Content writes it as `rect`, as docs/canvas.md shows.
class RectTransform : public Transform {
 public:
  REFLECT(RectTransform, Transform);

  /// An active element, 100 by 100, in the middle of its parent and on its layer.
  static Ref<RectTransform> Create(std::string name, Ref<Transform> parent);

  /// In its own space, so the pivot is at the origin.
  const Rect& GetRect() const { return rect; }
  Vec2 Size() const { return rect.Size(); }
  /// The smallest rectangle in `space` that holds all four corners; in the world's without one.
  Rect BoundsIn(const Transform* space) const;

  Vec2 AnchorMin() const { return anchorMin; }
  Vec2 AnchorMax() const { return anchorMax; }
  Vec2 Pivot() const { return pivot; }
  /// From the point between the anchors that answers to the pivot, to the pivot.
  Vec2 AnchoredPosition() const { return anchoredPosition; }
  /// How much larger it is than the span of its anchors.
  Vec2 SizeDelta() const { return sizeDelta; }
  /// From each anchor to the corner that belongs to it.
  Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (1.0f - pivot); }

  // These keep the anchored position and the size delta, so the element slides or stretches.
  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchorMin(Vec2 value) { SetAnchors(value, anchorMax); }
  void SetAnchorMax(Vec2 value) { SetAnchors(anchorMin, value); }
  void SetPivot(Vec2 value);

  void SetAnchoredPosition(Vec2 value);
  void SetSizeDelta(Vec2 value);
  void SetOffsets(Vec2 min, Vec2 max);
  void SetOffsetMin(Vec2 value) { SetOffsets(value, OffsetMax()); }
  void SetOffsetMax(Vec2 value) { SetOffsets(OffsetMin(), value); }

  /// Gives it that length on one axis with the anchors that it has.
  void SetSize(int axis, float size);
  /// Anchors it to the parent's left or top edge, `inset` from that edge.
  void SetInsetAndSize(int axis, float inset, float size);
  /// Makes it cover its parent.
  void Fill();

  /// Null when the parent has no rectangle. Not to be kept.
  RectTransform* ParentRect() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnFieldsChanged() override;

 protected:
  void OnLocalPositionSet() override;
  void OnAttached() override { Refresh(); }

 private:
  Rect ParentArea() const;
  Vec2 AnchorPoint() const;
  void Refresh();
  void AnnounceNewRect();
  void ReadAnchor(const Node& node, ValueReader& reader);
  void ReadMargin(const Node& node, ValueReader& reader);

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100};
  Rect rect{-50, -50, 100, 100};
};

/// Null when the object's transform has no rectangle. Not to be kept.
RectTransform* RectOf(const SceneObject& object);

}  // namespace engine
