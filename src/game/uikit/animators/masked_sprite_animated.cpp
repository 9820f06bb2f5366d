/*
 * Eases a masked sprite's shader settings and two borders towards a look worked out from its
 * control's state. Each frame `LateUpdate` turns elapsed time into a step, and `UpdateSettings`
 * rebuilds the targets, marks the sprite dirty if anything still differs and moves the current
 * values. `ModifyMaskedSprite` then hands those values to the sprite. `MaskedSpriteClickable`
 * feeds this by copying the control's selection and state into the fields that `UpdateSettings`
 * reads.
 */
#include "game/uikit/animators/masked_sprite_animated.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/render/canvas/masked_sprite_constants.h"

namespace skerwind {
namespace {

// An eased value can stall a rounding step short of its target, and would then have the mesh
// rebuilt every frame; this close, it has arrived.
constexpr float kArrived = 1e-5f;

bool Near(float a, float b) { return std::abs(a - b) <= kArrived; }

// Snaps all fields together, and only once every one has arrived; until then none is touched. The
// exact comparison in `UpdateSettings` can then find the two equal.
void Settle(MaskedSprite::ShaderSettings& current, const MaskedSprite::ShaderSettings& target) {
  if (Near(current.saturation, target.saturation) && Near(current.brightness, target.brightness) &&
      Near(current.outlineWidth, target.outlineWidth) &&
      Near(current.maskScale, target.maskScale) && Near(current.spriteScale, target.spriteScale))
    current = target;
}

void Settle(MaskedSprite::BorderSettings& current, const MaskedSprite::BorderSettings& target) {
  const Color c = current.color, t = target.color;
  if (Near(c.r, t.r) && Near(c.g, t.g) && Near(c.b, t.b) && Near(c.a, t.a) &&
      Near(current.width, target.width) && Near(current.outlineWidth, target.outlineWidth)) {
    current.color = t;
    current.width = target.width;
    current.outlineWidth = target.outlineWidth;
  }
}

}  // namespace

DECLARE(MaskedSpriteAnimated) { FIELDS(settings, state, selected, avaliable, outerBorderExpand); }

Ref<MaskedSprite> MaskedSpriteAnimated::maskedSprite() {
  if (!_maskedSprite) _maskedSprite = GetComponent<MaskedSprite>();
  return _maskedSprite;
}

void MaskedSpriteAnimated::UpdateSettings(float dt, bool canSetDirty) {
  const Ref<MaskedSprite> target = maskedSprite();
  innerBorderTarget = settings.innerBorder;
  const Color selection = MaskedSpriteConstants::Instance()->SelectionBorderColor;
  // The targets start afresh from the sprite's own settings on every call, so the additions below
  // cannot pile up from frame to frame.
  shaderTarget = target ? target->shaderSettings : MaskedSprite::ShaderSettings::One();
  float outerWidth = 0;
  const Color lighter{0.1f, 0.1f, 0.1f, 0};

  if (selected || state == UIInteractable::State::Focus) {
    shaderTarget.brightness += 0.1f;
    shaderTarget.maskScale *= 1.02f;
    shaderTarget.spriteScale *= 1.01f;
    innerBorderTarget.width *= 0.8f;
    innerBorderTarget.color += lighter;
    outerWidth = outerBorderExpand;
    shaderTarget.outlineWidth += 1;
  }
  // Adds to the selection's changes rather than replacing them. A selected, pressed sprite gains
  // 0.3 brightness, its mask scale is multiplied by 1.02 * 0.98 = 0.9996, and an inner border of
  // 0.2 becomes 0.2 * 0.8 + 0.03 = 0.19.
  if (state == UIInteractable::State::PointerButtonDown) {
    shaderTarget.brightness += 0.2f;
    shaderTarget.maskScale *= 0.98f;
    innerBorderTarget.width += 0.03f;
  } else if (state == UIInteractable::State::Hover) {
    shaderTarget.outlineWidth += 0.4f;
    shaderTarget.brightness += 0.1f;
    innerBorderTarget.width += 0.1f;
    innerBorderTarget.color += lighter;
  }
  // Comes last, so the saturation is 0 whatever the state; the brightness and borders set above
  // remain.
  if (!avaliable) {
    shaderTarget.saturation = 0;
    shaderTarget.spriteScale *= 0.98f;
  }
  const MaskedSprite::BorderSettings outerTarget{selection, outerWidth, 0.5f};

  // Compared before the easing, so the step that reaches the target still marks the sprite dirty.
  // The next call finds everything equal and leaves the mesh alone.
  if (canSetDirty && target &&
      (innerBorderCurrent != innerBorderTarget || outerBorderCurrent != outerTarget ||
       shaderCurrent != shaderTarget))
    target->SetDirty();

  innerBorderCurrent =
      MaskedSprite::BorderSettings::Lerp(innerBorderCurrent, innerBorderTarget, dt);
  outerBorderCurrent = MaskedSprite::BorderSettings::Lerp(outerBorderCurrent, outerTarget, dt);
  shaderCurrent = MaskedSprite::ShaderSettings::Lerp(shaderCurrent, shaderTarget, dt);
  Settle(innerBorderCurrent, innerBorderTarget);
  Settle(outerBorderCurrent, outerTarget);
  Settle(shaderCurrent, shaderTarget);
}

void MaskedSpriteAnimated::ModifyMaskedSprite(MaskedSprite::ShaderSettings& shader,
                                              std::vector<MaskedSprite::BorderSettings>& borders) {
  if (!IsEnabled()) return;
  borders.push_back(innerBorderCurrent);
  borders.push_back(outerBorderCurrent);
  // Replaces the incoming settings outright; the sprite's own are already included, as the target
  // was built from them.
  shader = shaderCurrent;
}

void MaskedSpriteAnimated::OnFieldsChanged() {
  UpdateSettings(1, true);
  // Marks the sprite dirty even when the jump changed none of the compared values.
  if (const Ref<MaskedSprite> target = maskedSprite()) target->SetDirty();
}

void MaskedSpriteAnimated::LateUpdate() {
  const float now = Time::UnscaledNow();
  // A step of 1 covers the whole way, so a frame of 50 ms or more arrives at once and one of 10 ms
  // closes a fifth of the gap. `lastTime` starts at the lowest float, which makes the first step
  // far larger than 1.
  const float dt = (now - lastTime) * 20;
  lastTime = now;
  UpdateSettings(dt, true);
}

DECLARE(MaskedSpriteClickable) { FIELDS(clickable, maskedSpriteAnimated); }

void MaskedSpriteClickable::OnCreate() {
  // References that are already set win; the search only fills empty ones. With either still
  // missing, nothing is bound.
  if (!clickable) clickable = GetComponentInParent<UIClickable>();
  if (!maskedSpriteAnimated)
    maskedSpriteAnimated = GetComponentInChildren<MaskedSpriteAnimated>(Inactive::Include);
  if (!clickable || !maskedSpriteAnimated) return;
  clickable->onSelectedChanged.Add(this, [this](bool value) {
    if (maskedSpriteAnimated) maskedSpriteAnimated->selected = value;
  });
  clickable->onStateChanged.Add(this, [this](UIInteractable::State value) {
    if (maskedSpriteAnimated) maskedSpriteAnimated->state = value;
  });
  // Copies the present values, since the events above report only later changes. The look follows
  // at the next `UpdateSettings`.
  maskedSpriteAnimated->selected = clickable->Selected();
  maskedSpriteAnimated->state = clickable->GetState();
}

}  // namespace skerwind
