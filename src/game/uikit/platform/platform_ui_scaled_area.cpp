#include "game/uikit/platform/platform_ui_scaled_area.h"

namespace skerwind {

DECLARE(PlatformUIScaledArea) { FIELDS(platformSettings); }

void PlatformUIScaledArea::OnCreate() {
  Fit();
  platformSettings.onUpdated.Add(this, &PlatformUIScaledArea::Fit);
}

// A new size of the parent reaches the stretched rectangle first, and the fit then makes up for
// the scale; the second pass finds nothing to change.
void PlatformUIScaledArea::OnRectChanged() { Fit(); }

void PlatformUIScaledArea::Fit() {
  const Ref<RectTransform> rect = GetRectTransform();
  const RectTransform* parent = rect->ParentRect();
  const float scale = platformSettings.Get().UIScale;
  if (!parent || scale <= 0) return;
  rect->SetAnchors(Vec2(0), Vec2(1));
  rect->SetPivot(Vec2(0.5f));
  rect->SetSizeDelta(parent->Size() * (1 / scale - 1));
  // Depth stays 1: the canvas reads an element's z scale as its brightness.
  rect->SetLocalScale({scale, scale, 1});
}

}  // namespace skerwind
