/*
 * Runs a single upgrade's token in the inventory. `Setup` wires it once to its menu, clickable and
 * animators, and `Refresh` later reads the player's save and switches the found, unknown and
 * starter parts. Pointer and focus changes arrive in `OnStateChanged`, which tells the menu of a
 * new focus and sets the hover and lift. Selection takes the other way round: the menu marks the
 * clickable selected, and that event drives the glow through `WriteFocus`.
 */
#include "game/menus/inventory/inventory_upgrade_token.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/menus/inventory/meta_inventory_menu.h"
#include "game/profile/profile.h"
#include "game/profile/records/meta_inventory.h"
#include "game/profile/records/user_save.h"
#include "game/render/canvas/distance_field_settings.h"
#include "game/render/canvas/masked_sprite.h"

namespace skerwind::inventory {

DECLARE(UpgradeToken) {
  // The upgrade shop has a token of the same name.
  declare.Name("InventoryUpgradeToken");
  FIELDS(icons, rainbows, knowns, unknowns, starters, nonStarters, moveOffset, focuses);
  OPERATIONS(HandleClick);
}

namespace {

/// The outer border, which grows on the selected token, and the one that rings a starter.
constexpr size_t kOuterBorder = 3;
constexpr size_t kStarterBorder = 2;
/// How faint a selected token's glow starts, as a share of its authored cut.
constexpr float kGlowFloor = 0.1f;

void SetAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& object : objects)
    if (object) object->SetActive(active);
}

}  // namespace

// Without a save, an inventory or an entry that still has its upgrade, the answer is the default
// reading: not known, level -1, not starting.
InventoryReading ReadInventory(Ref<HeroUpgradeDefinition> upgradeDef) {
  InventoryReading reading;
  if (!Profile::userSave || !Profile::userSave->inventory) return reading;
  const Shared<MetaInventory::UpgradeEntry> entry = Profile::userSave->inventory->Get(upgradeDef);
  if (!entry || !entry->upgrade) return reading;
  return {true, entry->Level(), entry->isStarting};
}

void UpgradeToken::Setup(Ref<MetaInventoryMenu> menu, Ref<InventoryGroup> group,
                         Ref<HeroUpgradeDefinition> upgradeDef, int index, int maxCount) {
  // Meant to run once for each token: a second run would append to `focusFractions` again.
  _group = group;
  _menu = menu;
  _upgradeDef = upgradeDef;
  _clickable = GetComponent<UIClickable>();
  if (_clickable) _clickable->onStateChanged.Add(this, &Self::OnStateChanged);
  maskedSprite = GetComponentInChildren<MaskedSprite>(Inactive::Include);

  for (const Ref<CanvasImage>& image : icons)
    if (image) image->SetSprite(upgradeDef->infoSprite);
  // Spreads the hues evenly round the wheel: index 3 of 12 gives 0.25. An index below `maxCount`
  // stays under 1, where the hue would be that of index 0 again.
  const float hue = maxCount > 0 ? static_cast<float>(index) / maxCount : 0;
  for (const Ref<CanvasImage>& image : rainbows)
    if (image) image->SetColor(Color::FromHsv(hue, kRainbowSaturation, kRainbowValue));

  focus = AnimatedState::Create("Focus", root);
  hover = AnimatedState::Create("Hover", root);
  for (const Ref<DistanceFieldSettings>& effect : focuses)
    focusFractions.push_back(effect ? effect->fraction() : 0);
  // Read before `WriteFocus` is subscribed, as that method overwrites the very width and fractions
  // that serve as its full values.
  if (maskedSprite && maskedSprite->borders.size() > kOuterBorder)
    outerBorderWidth = maskedSprite->borders[kOuterBorder].width;
  focus->Subscribe({this,
                    [this](bool active) {
                      for (const Ref<DistanceFieldSettings>& effect : focuses)
                        if (effect) effect->sceneObject->SetActive(active);
                    }},
                   {this, &Self::WriteFocus});
  hover->Subscribe(Action<bool>{}, {this, &Self::WriteHover});

  // `OnStateChanged` uses `hover` and `moveAnim` without a check, so both must exist before the
  // first change of state arrives.
  moveAnim = TargetAnimator<Vec2>::Create(
      {this, [this] { return moveOffset ? Vec2(moveOffset->LocalPosition()) : Vec2{0}; }},
      {this,
       [this](Vec2 at) {
         if (!moveOffset) return;
         moveOffset->SetLocalPosition({at.x, at.y, moveOffset->LocalPosition().z});
       }},
      root, LerpTowards2::Standard(), "moveOffset");

  if (_clickable) {
    _clickable->onSelectedChanged.Add(this, [this](bool selected) { focus->SetActive(selected); });
    // The event tells only of changes, so the present selection is taken over by hand.
    focus->SetActive(_clickable->Selected());
  }
}

void UpgradeToken::WriteFocus(float v) {
  for (size_t i = 0; i < focuses.size(); ++i) {
    const Ref<DistanceFieldSettings>& effect = focuses[i];
    if (!effect) continue;
    // The fraction runs from a tenth of the authored value up to all of it: at `v` 0.5 it is 0.1 +
    // 0.9 * 0.5 = 0.55 of it.
    effect->fraction(focusFractions.at(i) * (kGlowFloor + (1 - kGlowFloor) * v));
    if (const Ref<Graphic> graphic = effect->GetGraphic()) graphic->SetAlpha(v);
  }
  if (maskedSprite && maskedSprite->borders.size() > kOuterBorder) {
    maskedSprite->borders[kOuterBorder].width = v * outerBorderWidth;
    maskedSprite->SetDirty();
  }
}

void UpgradeToken::WriteHover(float h) {
  const Vec3 scale = transform->LocalScale();
  // Only z changes, from 1 at rest to 1.2 at full hover; x and y keep the size they have.
  transform->SetLocalScale({scale.x, scale.y, 1 + kHoverSwell * h});
}

Color UpgradeToken::RainbowColor() const {
  for (const Ref<CanvasImage>& image : rainbows)
    if (image) return image->GetColor();
  return kWhite;
}

void UpgradeToken::Refresh() {
  const InventoryReading reading = ReadInventory(_upgradeDef);
  // Kept for the menu, whose button and equip check ask `isStarting` instead of reading the save
  // again. It is as fresh as the last `Refresh`.
  _isStarting = reading.starting;
  SetAll(knowns, reading.known);
  SetAll(unknowns, !reading.known);
  SetAll(starters, reading.starting);
  SetAll(nonStarters, !reading.starting);
  if (!maskedSprite) return;
  // The token shows the picture of level 0 however far the upgrade has come.
  maskedSprite->Set(*_upgradeDef, 0);
  maskedSprite->sceneObject->SetActive(reading.known);
  if (reading.known && maskedSprite->borders.size() > kStarterBorder) {
    maskedSprite->borders[kStarterBorder].width = reading.starting ? kStarterRing : 0;
    maskedSprite->SetDirty();
  }
}

void UpgradeToken::HandleClick() {
  if (_menu) _menu->HandleClick(this);
}

void UpgradeToken::OnStateChanged(UIInteractable::State state) {
  if (state == UIInteractable::State::Focus && _menu) _menu->HandleFocusChange(this);
  hover->SetActive(state == UIInteractable::State::Hover);
  // Hover lifts by 2, a press sinks by 2 from rest, and the other states, focus among them, bring
  // the token back to 0.
  const Vec2 target = state == UIInteractable::State::Hover               ? Vec2{0, kHoverLift}
                      : state == UIInteractable::State::PointerButtonDown ? Vec2{0, -kHoverLift}
                                                                          : Vec2{0};
  moveAnim->SetTarget(target);
}

}  // namespace skerwind::inventory
