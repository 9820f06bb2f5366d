#include "game/hud/loadout/loadout_curve.h"

#include <algorithm>

#include "engine/canvas/rect_transform.h"
#include "game/hud/loadout/loadout_ui_list_banner.h"
#include "game/uikit/graphics/simple_curve.h"

namespace skerwind {

DECLARE(LoadoutCurve) {}

namespace {

/// How far the ribbon's ends sit above and below the connectors' middles, per unit of rise.
constexpr float kRiseOffset = 0.04f;
/// The length of the ribbon's handles, per unit of run.
constexpr float kHandleLength = 0.3f;
/// Where on the entry's connector the ribbon ends, across it.
constexpr float kTargetPivotX = 0.2f;
/// How fast the ribbon fades as its entry leaves the view, per height of the connector.
constexpr float kFadePerHeight = 1.15f;

Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

}  // namespace

Ref<LoadoutCurve> LoadoutCurve::Setup(Ref<LoadoutUIListBanner> rootBanner,
                                      Ref<LoadoutUIListBanner> targetBanner) {
  root = rootBanner;
  target = targetBanner;
  SetDirty();
  SetAlpha();
  return this;
}

void LoadoutCurve::SetDirty() {
  if (!simpleCurve || !root || !target) return;
  const Ref<RectTransform> from = root->CurveConnectorRight();
  const Ref<RectTransform> to = target->CurveConnectorLeft();
  if (!from || !to) return;
  const Vec3 r = from->Position();
  const Vec3 t = to->TransformPoint(Vec3(to->GetRect().Center(), 0));
  const Vec3 m(0.5f * (r.x + t.x), r.y, r.z);
  const Vec2 a = Flat(root->transform->InverseTransformDirection(Vec3(Flat(m - r), 0)));
  const Vec2 b = Flat(root->transform->InverseTransformDirection(Vec3(Flat(t - m), 0)));
  const float k = b.y * kRiseOffset;
  const Vec2 h(b.x * kHandleLength, 0);
  simpleCurve->points = {
      {.pivot = {0.5f, 0.5f}, .offset = {0, k}, .tangent = h, .rt = from},
      {.pivot = {0.5f, 0.5f}, .offset = {a.x, k}, .tangent = h, .rt = from},
      {.pivot = {kTargetPivotX, 0.5f}, .offset = {0, -k}, .tangent = h, .rt = to},
  };
  simpleCurve->SetDirty();
}

void LoadoutCurve::SetAlpha() {
  if (simpleCurve) simpleCurve->SetAlpha(1);
}

void LoadoutCurve::UpdateAlpha(const Rect& container) {
  if (!simpleCurve || !target || !target->CurveConnectorLeft()) return;
  const Rect c = target->CurveConnectorLeft()->BoundsIn(nullptr);
  if (c.height <= 0) return;
  const float below = std::max(container.YMin() - c.YMin(), 0.0f);
  const float above = std::max(c.YMax() - container.YMax(), 0.0f);
  simpleCurve->SetAlpha(1 - (below + above) / c.height * kFadePerHeight);
}

void LoadoutCurve::SetPool() { simpleCurve = GetComponent<SimpleCurve>(); }

void LoadoutCurve::OnRemoved() { sceneObject->SetActive(true); }

void LoadoutCurve::OnReturned() {
  root = nullptr;
  target = nullptr;
  sceneObject->SetActive(false);
}

}  // namespace skerwind
