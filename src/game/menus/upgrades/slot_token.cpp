/*
 * Shows what a hero holds in one slot of the upgrade screen and lets the slot drift sideways with
 * the hero's portrait. Setup colours the slot, records its rest position and listens to the
 * portrait's movement on the scroll grid; each move then reaches FollowPortrait. When the fade-out
 * ends the slot returns itself to the pool, which restores its position and ends the listening.
 */
#include "game/menus/upgrades/slot_token.h"

#include "engine/animation/animator.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/uikit/scrollgrid/scroll_grid_item.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Upgrade/Hover"}};
}  // namespace

namespace skerwind {
namespace {

constexpr float kBorderShade = 1.2f;
constexpr float kPictureShade = 0.85f;

// The factor is meant for the colour alone, so alpha is set back to opaque afterwards.
Color Shade(Color color, float factor) { return (color * factor).WithAlpha(1); }

}  // namespace

// The same name stands in kNamedHere above, so a change to one has to be made in both.
const SoundEventReference SlotToken::focusAudio = "UI/Upgrade/Hover";

DECLARE(SlotToken) { FIELDS(contentSprite, upgradeTypes); }

void SlotToken::OnInitialize() {
  flairAnimator = GetComponentInChildren<Animator>(Inactive::Include);
  // Setup reads startX from the current position, so the drift has to be undone here. Otherwise a
  // slot resting at 100 and drifted to 110 would start from 110 on its next use.
  onReturnToPool.Add(this, [this] {
    Vec3 p = transform->LocalPosition();
    p.x = startX;
    transform->SetLocalPosition(p);
    StopFollowing();
  });
  onInvisible.Add(this, [this] { ReturnToPool(); });
}

HeroUpgradeTypeEnum SlotToken::typeEnum() const {
  const Ref<HeroUpgradeType> own = upgradeType();
  return own ? own->typeEnum : HeroUpgradeTypeEnum::Item;
}

// Compares identity, not typeEnum: another object of the same kind is not accepted.
bool SlotToken::Accepts(const HeroUpgradeType& type) const {
  for (const Ref<HeroUpgradeType>& accepted : upgradeTypes)
    if (accepted && accepted.Get() == &type) return true;
  return false;
}

std::shared_ptr<SerializableHeroUpgrade> SlotToken::heroUpgrade() const {
  if (!portrait || !portrait->heroDef()) return nullptr;
  // Looks up the slot's own kind only, even when the slot accepts others.
  return portrait->heroDef()->GetUpgrade(typeEnum());
}

Ref<SlotToken> SlotToken::Setup(Ref<SuperUpgradeMenu> owner, Ref<PortraitToken> hero) {
  MaybeInitialize();
  if (owner) menu = owner;
  portrait = hero;
  if (portrait && portrait->heroDef()) {
    const Color colour = portrait->heroDef()->GetColor();
    if (maskedSprite) {
      if (!maskedSprite->borders.empty())
        maskedSprite->borders[0].color = Shade(colour, kBorderShade);
      if (const Ref<CanvasImage> picture = maskedSprite->image())
        picture->SetColor(Shade(colour, kPictureShade));
    }
  }
  startX = transform->LocalPosition().x;
  // The portrait member may already be a new one, so the old listener is removed through
  // `followed`, which still names the portrait it was added to.
  StopFollowing();
  if (portrait) {
    if (const Ref<ScrollGridItem> item = portrait->scrollItem()) {
      item->MoveAnim()->setFunc.Add(this, [this](Vec2 pos) { FollowPortrait(pos); });
      followed = portrait;
    }
  }
  UpdateUpgrade();
  // The listener hears only later moves, so the present position is applied once by hand.
  if (portrait) {
    const Vec3 p = portrait->transform->LocalPosition();
    FollowPortrait({p.x, p.y});
  }
  if (const Ref<Transform> parent = transform->Parent())
    transform->SetSiblingIndex(parent->ChildCount() - 1);
  if (const Ref<UINavigable> own = navigable()) own->SetFocusAudio(focusAudio);
  return this;
}

void SlotToken::StopFollowing() {
  if (followed) {
    if (const Ref<ScrollGridItem> item = followed->scrollItem())
      item->MoveAnim()->setFunc.RemoveAllOf(this);
  }
  followed = nullptr;
}

void SlotToken::UpdateUpgrade() {
  const std::shared_ptr<SerializableHeroUpgrade> held = heroUpgrade();
  if (contentSprite) {
    contentSprite->sceneObject->SetActive(held != nullptr);
    if (held) contentSprite->Set(*held);
  }
  if (maskedSprite) maskedSprite->SetDirty();
}

void SlotToken::FollowPortrait(Vec2 pos) {
  if (!portrait) return;
  const Ref<Transform> from = portrait->transform->Parent();
  const Ref<Transform> to = transform->Parent();
  // The two tokens may have different parents, so the position goes through world space into the
  // slot's own frame.
  Vec3 world = from ? from->TransformPoint(Vec3(pos, 0)) : Vec3(pos, 0);
  const float x = to ? to->InverseTransformPoint(world).x : world.x;
  Vec3 p = transform->LocalPosition();
  // Measured from startX and not from the present x, so repeated calls do not add up. With startX
  // 100, a portrait at 50 puts the slot at 110.
  p.x = kFollowShare * x + startX;
  transform->SetLocalPosition(p);
  onDirty();
}

void SlotToken::PlayFlair() {
  if (flairAnimator && flairAnimator->HasState("Flair")) flairAnimator->Play("Flair", 0, 0);
}

void SlotToken::OnClicked() {
  if (menu) menu->OnClicked(Ref<SlotToken>(this));
}

void SlotToken::OnConsumedNavigation(Vec2 direction) {
  if (menu) menu->OnConsumedNavigation(Ref<SlotToken>(this), direction);
}

}  // namespace skerwind
