/*
 * Draws the line between a hero's slot and an upgrade token, as a pooled object. Setup subscribes
 * to both ends, after which their movement reshapes the line through SetDirty and their fading
 * recolours it through SetAlpha. When the token is hidden the curve goes back to the pool, and
 * Unbind undoes each subscription so that it can be used for another pair.
 */
#include "game/menus/upgrades/upgrade_curve.h"

#include <algorithm>

#include "engine/canvas/rect_transform.h"
#include "engine/core/scene_object.h"
#include "game/menus/upgrades/slot_token.h"
#include "game/menus/upgrades/upgrade_token.h"
#include "game/uikit/graphics/simple_curve.h"
#include "game/uikit/scrollgrid/scroll_grid_item.h"

namespace skerwind {

DECLARE(UpgradeCurve) {}

Ref<UpgradeCurve> UpgradeCurve::Setup(Ref<upgrades::UpgradeToken> upgrade,
                                      Ref<SlotToken> heroSlot) {
  _slot = heroSlot;
  _token = upgrade;
  const Action<float> alpha{this, &Self::SetAlpha};
  _slot->visibleState->anim->setFunc.Add(alpha);
  _token->visibleState->anim->setFunc.Add(alpha);
  if (const Ref<ScrollGridItem> item = _token->scrollItem()) item->VisAnim()->setFunc.Add(alpha);
  _slot->onDirty.Add(this, &Self::SetDirty);
  _token->onDirty.Add(this, &Self::SetDirty);
  _slot->onReturnToPool.Add(this, &Self::OnTokensReturn);
  _token->onReturnToPool.Add(this, &Self::OnTokensReturn);
  _token->visibleState->onActivity.Add(this, &Self::OnTokenNotVisible);
  if (simpleCurve) simpleCurve->SetDirty();
  // The argument is ignored; the call sets the opacity from the present state of both ends.
  SetAlpha(0);
  // Both ends list the curve: the menu searches the token's list to avoid a duplicate and empties
  // the slot's list after an item is bought.
  _slot->curves.push_back(this);
  _token->curves.push_back(this);
  return this;
}

void UpgradeCurve::SetDirty() {
  if (!simpleCurve || !_slot || !_token) return;
  const Ref<RectTransform> from = _slot->GetComponent<RectTransform>();
  const Ref<RectTransform> to = _token->GetComponent<RectTransform>();
  if (!from || !to) return;
  Vec3 d = _token->transform->Position() - _slot->transform->Position();
  d.z = 0;
  const Vec3 local = transform->InverseTransformVector(d);
  const float t = local.x;
  const float u = local.y;
  // The side the token lies on. With t = 10 and u = -4, s is 1 and the middle point sits at 5 - 4
  // * kMiddlePullBack; for a token on the left the sign turns, so the pull is still towards the
  // slot.
  const float s = t >= 0 ? 1.0f : -1.0f;
  const Vec2 tangent(kHandleLength * t, 0);
  if (simpleCurve->points.size() < 3) simpleCurve->points.resize(3);
  simpleCurve->points[0] = {
      .pivot = {0.5f, 0.5f}, .offset = {0, kRiseOffset * u}, .tangent = tangent, .rt = from};
  simpleCurve->points[1] = {
      .pivot = {0.5f, 0.5f},
      .offset = {0.5f * t - kMiddlePullBack * s * std::abs(u), kRiseOffset * u},
      .tangent = tangent,
      .rt = from};
  simpleCurve->points[2] = {.pivot = {0.5f - kEndInset * s, 0.5f},
                            .offset = {0, -kRiseOffset * u},
                            .tangent = tangent,
                            .rt = to};
  simpleCurve->SetVerticesDirty();
}

void UpgradeCurve::SetAlpha(float) {
  if (!simpleCurve || !_slot || !_token) return;
  const Ref<ScrollGridItem> item = _token->scrollItem();
  const float grid = item ? item->VisAnim()->Current() : 1.0f;
  // The factors multiply, so the line is never stronger than its faintest end: 1 for the grid, 0.5
  // for the token and 0.5 for the slot give 0.25.
  const float alpha = grid * _token->visibleState->anim->Current() * _slot->visibleState->value;
  simpleCurve->SetColor(simpleCurve->GetColor().WithAlpha(alpha));
  simpleCurve->SetMaterialDirty();
}

void UpgradeCurve::OnTokenNotVisible(bool visible) {
  if (!visible) ReturnToPool();
}

void UpgradeCurve::SetPool() { simpleCurve = GetComponent<SimpleCurve>(); }

void UpgradeCurve::OnRemoved() { sceneObject->SetActive(true); }

void UpgradeCurve::OnReturned() {
  Unbind();
  sceneObject->SetActive(false);
}

// Must mirror Setup: a subscription added there and not removed here would let an old pair drive a
// reused curve.
void UpgradeCurve::Unbind() {
  const Ref<UpgradeCurve> self(this);
  if (_slot) {
    _slot->visibleState->anim->setFunc.RemoveAllOf(this);
    _slot->onDirty.RemoveAllOf(this);
    _slot->onReturnToPool.RemoveAllOf(this);
    std::erase(_slot->curves, self);
  }
  if (_token) {
    _token->visibleState->anim->setFunc.RemoveAllOf(this);
    if (const Ref<ScrollGridItem> item = _token->scrollItem())
      item->VisAnim()->setFunc.RemoveAllOf(this);
    _token->onDirty.RemoveAllOf(this);
    _token->onReturnToPool.RemoveAllOf(this);
    _token->visibleState->onActivity.RemoveAllOf(this);
    std::erase(_token->curves, self);
  }
  // Emptied last, since the removals above need them. SetDirty and SetAlpha do nothing from here
  // on.
  _slot = nullptr;
  _token = nullptr;
}

}  // namespace skerwind
