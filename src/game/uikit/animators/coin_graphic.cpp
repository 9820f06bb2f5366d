/*
 * Drives a coin badge through eased states that share one `root`. Neutral, bouncy and unaffordable
 * exclude one another, while visible and discount run beside them. `MaybeInitialize` builds the
 * states and animators and hooks them together, so the methods that need them call it first. After
 * that, `number` and `SetAffordable` only switch states, and the subscribed handlers move the
 * scale, height, saturation and brightness. Updating `root` advances it all.
 */
#include "game/uikit/animators/coin_graphic.h"

#include <numbers>

#include "engine/canvas/text/text.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/render/canvas/distance_field_settings.h"
#include "game/render/canvas/masked_sprite.h"

namespace skerwind {
namespace {

constexpr float kHighlight = 1.5f;
constexpr float kHopHeight = 2;
constexpr float kUnaffordableScale = 0.9f;
constexpr float kUnaffordableSaturation = 0.5f;
constexpr float kDiscountTilt = -10;  ///< Degrees, at the full tag.

}  // namespace

DECLARE(CoinGraphic) {
  FIELDS(text, maskedSprite, discountGraphic);
  OPERATIONS(PulseHighlight, ForceAnimations);
}

// A sine with two cycles a second is cut by a triangular envelope that is above zero only between
// 0.25 and 0.75 of each second. At t = 0.375 the sine term is 1 and the envelope 0.5, giving 0.5;
// at t = 0.625 it gives -0.5, so the coin rises first and then dips. It depends on unscaled time
// alone, which keeps callers in step.
float CoinGraphic::pulse() {
  const float t = Time::UnscaledNow();
  return -std::sin(4 * std::numbers::pi_v<float> * t) * Clamp01(2 * PingPong(2 * t, 1) - 1);
}

void CoinGraphic::number(int value) {
  // `visible` exists only after this call. `MaybeInitialize` calls back into `number`, but by then
  // its flag is set and `visible` is made, so the inner call passes straight through.
  MaybeInitialize();
  _coinNumber = value;
  if (text) text->SetText(IntStringCache::GetClean(value));
  visible->SetActive(value > 0);
}

void CoinGraphic::SetAffordable(bool affordable) {
  if (_coinNumber < 1) return;
  MaybeInitialize();
  if (affordable) {
    bouncy->SetActive(true);
    // Called here as well as from bouncy's activation, so a coin that is already bouncing flashes
    // again.
    PulseHighlight();
  } else {
    unaffordable->SetActive(true);
  }
}

void CoinGraphic::PulseHighlight() {
  if (!brightnessAnim) return;
  // Only the current value jumps to 1.5. The target is handed back unchanged, so the brightness
  // eases down to its rest value of 1.
  brightnessAnim->SetCurrent(kHighlight);
  brightnessAnim->SetTarget(brightnessAnim->Target());
}

void CoinGraphic::ForceAnimations() {
  MaybeInitialize();
  // Saturation, brightness and hop are left to ease as before.
  scaleAnim1->ForceToTarget();
  visible->ForceToTarget();
}

void CoinGraphic::MaybeInitialize() {
  if (std::exchange(initialized, true)) return;
  const auto make = [&](const char* name, bool active, bool exclusive) {
    return AnimatedState::Create(name, root, {.active = active, .exclusive = exclusive});
  };
  neutral = make("Neutral", false, true);
  bouncy = make("Bouncy", false, true);
  unaffordable = make("Unaffordable", false, true);
  visible = make("Visible", _coinNumber > 0, false);
  discount = make("Discount", false, false);

  if (discountGraphic) {
    discount->Subscribe({this, [this](bool on) { discountGraphic->sceneObject->SetActive(on); }},
                        {this, &Self::OnDiscount});
  }
  visible->Subscribe({this, [this](bool on) { sceneObject->SetActive(on); }},
                     {this, [this](float v) { transform->SetLocalScale({v, v, 1}); }});

  if (!maskedSprite) throw std::logic_error("a coin needs its masked sprite");
  const Ref<Transform> coin = maskedSprite->transform;
  const auto animate = [&](const char* name, auto get, auto set) {
    return TargetAnimator<float>::Create({this, get}, {this, set}, root, LerpTowards::Standard(),
                                         name);
  };
  // The sprite's local scale does two jobs: x and y are its size and z its brightness. This setter
  // must keep z and the brightness setter must keep x and y, or each would wipe out the other's
  // value.
  scaleAnim1 = animate(
      "Scale", [coin] { return coin->LocalScale().x; },
      [coin](float s) { coin->SetLocalScale({s, s, coin->LocalScale().z}); });
  yAnim = animate(
      "PosY", [coin] { return coin->LocalPosition().y; },
      [coin](float y) {
        const Vec3 at = coin->LocalPosition();
        coin->SetLocalPosition({at.x, y, at.z});
      });
  saturationAnim = animate(
      "Saturation", [this] { return maskedSprite->saturation(); },
      [this](float s) { maskedSprite->saturation(s); });
  brightnessAnim = animate(
      "brightness", [coin] { return coin->LocalScale().z; },
      [coin](float z) {
        const Vec3 scale = coin->LocalScale();
        coin->SetLocalScale({scale.x, scale.y, z});
      });
  brightnessAnim->SetTargetAndCurrent(1);

  bouncy->OnUpdate.Add(this, &Self::FollowPulse);
  bouncy->OnActivate.Add(this, &Self::PulseHighlight);
  bouncy->OnDeactivate.Add(this, [this] { yAnim->SetTarget(0); });
  neutral->OnActivate.Add(this, [this] { scaleAnim1->SetTarget(1); });
  unaffordable->OnChange.Add(this, [this](bool on) {
    saturationAnim->SetTarget(on ? kUnaffordableSaturation : 1);
    scaleAnim1->SetTarget(on ? kUnaffordableScale : 1);
  });
  // Falls back to neutral when no other state holds the root, so a showing coin regains its
  // resting look.
  root->OnEmpty.Add(this, [this] {
    if (_coinNumber > 0) neutral->SetActive(true);
  });

  // Runs after the subscriptions, so that they receive the starting number and visibility.
  number(_coinNumber);
  neutral->SetActive(true);
}

void CoinGraphic::FollowPulse() {
  const float hop = kHopHeight * pulse();
  // While `yAnim` is still easing, only its target moves, so the coin glides into the shared hop.
  // Once it rests, the current value is set too and the coin follows the pulse without lag.
  if (yAnim->IsRunning())
    yAnim->SetTarget(hop);
  else
    yAnim->SetTargetAndCurrent(hop);
}

// Subscribed only when `discountGraphic` is set, so it needs no check here. At x = 0.5 the
// fraction is 0.75, the tag has half its size and the coin tilts by -5 degrees.
void CoinGraphic::OnDiscount(float x) {
  discountGraphic->fraction(1 - 0.5f * x);
  discountGraphic->transform->SetLocalScale({x, x, 1});
  transform->SetRotation(AngleAxis(kDiscountTilt * x, {0, 0, 1}));
}

}  // namespace skerwind
