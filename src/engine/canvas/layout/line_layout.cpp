#include "engine/canvas/layout/line_layout.h"

#include "engine/canvas/layout/size_fitter.h"

namespace engine {
namespace {

/// The size that a child has, or is about to give itself.
float OwnSize(const RectTransform& child, int axis) {
  const Ref<SizeFitter> fitter = child.GetComponent<SizeFitter>();
  const bool isFitted = fitter && fitter->IsEnabled() && Includes(fitter->fit, axis);
  return isFitted ? Layout::Measure(child, axis).preferred : child.SizeDelta()[axis];
}

LayoutSize Rigid(float size) { return {size, size, 0}; }

LayoutSize Sum(const std::vector<LayoutSize>& sizes, float spacing) {
  const float gaps = sizes.empty() ? 0 : spacing * (sizes.size() - 1);
  LayoutSize total{gaps, gaps, 0};
  for (const LayoutSize& size : sizes) {
    total = {total.min + size.min, total.preferred + size.preferred,
             total.flexible + size.flexible};
  }
  return total;
}

LayoutSize Largest(const std::vector<LayoutSize>& sizes) {
  LayoutSize most{0, 0, 0};
  for (const LayoutSize& size : sizes) {
    most = {std::max(most.min, size.min), std::max(most.preferred, size.preferred),
            std::max(most.flexible, size.flexible)};
  }
  return most;
}

}  // namespace

DECLARE(LineLayout) { FIELDS(spacing, control, expand); }
DECLARE(RowLayout) {}
DECLARE(ColumnLayout) {}

LayoutSize LineLayout::MeasureChild(const RectTransform& child, int axis) const {
  LayoutSize size =
      Includes(control, axis) ? Layout::Measure(child, axis) : Rigid(OwnSize(child, axis));
  if (Includes(expand, axis)) size.flexible = std::max(size.flexible, 1.0f);
  return size;
}

LayoutSize LineLayout::MeasureLayout(int axis) const {
  std::vector<LayoutSize> sizes;
  for (const auto& child : PlacedChildren()) sizes.push_back(MeasureChild(*child, axis));
  const LayoutSize inner = axis == mainAxis ? Sum(sizes, spacing) : Largest(sizes);
  return {inner.min + padding.Total(axis), inner.preferred + padding.Total(axis), inner.flexible};
}

void LineLayout::ApplyLayout(int axis) { axis == mainAxis ? PlaceAlong() : PlaceAcross(axis); }

void LineLayout::PlaceAlong() {
  const auto children = PlacedChildren();
  std::vector<LayoutSize> sizes;
  for (const auto& child : children) sizes.push_back(MeasureChild(*child, mainAxis));
  const LayoutSize total = Sum(sizes, spacing);

  const float available = InnerSize(mainAxis);
  const float towardsPreferred = InverseLerp(total.min, total.preferred, available);
  const float surplus = std::max(available - total.preferred, 0.0f);
  const float perFlexible = total.flexible > 0 ? surplus / total.flexible : 0;
  const float taken =
      Lerp(total.min, total.preferred, towardsPreferred) + perFlexible * total.flexible;

  float inset = AlignedInset(mainAxis, taken);
  for (size_t i = 0; i < children.size(); ++i) {
    const float room =
        Lerp(sizes[i].min, sizes[i].preferred, towardsPreferred) + sizes[i].flexible * perFlexible;
    Place(*children[i], mainAxis, inset, room);
    inset += room + spacing;
  }
}

void LineLayout::PlaceAcross(int axis) {
  for (const auto& child : PlacedChildren()) {
    const LayoutSize size = MeasureChild(*child, axis);
    const float room =
        Clamp(InnerSize(axis), size.min, size.flexible > 0 ? kInfinity : size.preferred);
    Place(*child, axis, AlignedInset(axis, room), room);
  }
}

void LineLayout::Place(RectTransform& child, int axis, float inset, float room) const {
  const float size = Includes(control, axis) ? room : OwnSize(child, axis);
  child.SetInsetAndSize(axis, inset + (room - size) * AlignmentAlong(axis), size);
}

}  // namespace engine
