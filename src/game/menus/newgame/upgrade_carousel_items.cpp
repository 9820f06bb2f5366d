/*
 * Draws carousel entries as icons or names, mirrors a carousel in a second display, and fills a
 * hero summary. A view's look has two inputs: `animPos`, set by Animate as the carousel moves, and
 * the focus, hover, press and flash animators. Either can change alone, so the drawing functions
 * run both from Animate and from animator subscriptions, and recompute the whole result each time.
 * The mirroring display keeps its own pool and moves only on its driver's events.
 */
#include "game/menus/newgame/upgrade_carousel_items.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_definition_extensions.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"

namespace skerwind {

DECLARE(UpgradeCarouselItemIcon) {}
DECLARE(UpgradeCarouselItemName) {}
DECLARE(UpgradeCarouselSlave) { FIELDS(driver); }
DECLARE(UpgradePanelHeroSummary) { FIELDS(portraitImage, nameText, classLevelText); }

namespace {

/// How an entry that cannot be chosen is drawn.
constexpr float kUnavailableSaturation = 0.5f;
constexpr float kUnavailableBrightness = 0.6f;
constexpr float kUnavailableTextAlpha = 0.75f;
/// The icon's swell, capped so that hover and flash together stay modest.
constexpr float kMaxScale = 1.15f;
/// The views' own easing: names colour a little quicker than the standard rule.
const LerpTowards kNameAnim{16, 4};
const LerpTowards kNameFlash{8, 0.1f};

float Square(float x) { return x * x; }

/// The sorting order of the nearest canvas above `from`, or 0.
int SortingAbove(const Ref<Transform>& from) {
  if (!from) return 0;
  const Ref<Canvas> above = from->GetComponentInParent<Canvas>(Inactive::Include);
  return above ? above->EffectiveSortingOrder() : 0;
}

}  // namespace

// ---- UpgradeCarouselItemIcon ----

void UpgradeCarouselItemIcon::Init() {
  // Has to come first: it creates the animators subscribed to below and finds `rectTransform`.
  UpgradeCarouselItem::Init();
  maskedSprite = GetComponentInChildren<MaskedSprite>(Inactive::Include);
  iconRect = maskedSprite ? maskedSprite->transform.As<RectTransform>() : nullptr;
  canvas = GetComponent<Canvas>();
  fadeGroup = GetComponent<CanvasGroup>();
  if (maskedSprite && maskedSprite->borders.size() > 1) {
    // The border as authored is the focused look. The unfocused one is the same border at zero
    // width, so focus makes it grow from nothing without changing its other settings.
    focusBorderSettings = maskedSprite->borders[1];
    unfocusBorderSettings = focusBorderSettings;
    unfocusBorderSettings.width = 0;
    unfocusBorderSettings.outlineWidth = 0;
    maskedSprite->borders[1] = unfocusBorderSettings;
  }
  focus->anim->Subscribe({this, [this](float) { BorderFunc(); }});
  for (const Shared<TargetAnimator<float>>& anim :
       {focus->anim, hover->anim, flash, buttonDown->anim})
    anim->Subscribe({this, [this](float) { BrightnessFunc(); }});
  for (const Shared<TargetAnimator<float>>& anim : {hover->anim, buttonDown->anim, flash})
    anim->Subscribe({this, [this](float) { ScaleFunc(); }});
}

void UpgradeCarouselItemIcon::SetUpgrade(const Upgrade& upgrade, bool available) {
  if (!upgrade) {
    // The empty entry has no icon, so the whole object goes off; OnRemoved turns it on when the
    // view is next taken from the pool.
    sceneObject->SetActive(false);
    return;
  }
  if (maskedSprite) {
    maskedSprite->Set(*upgrade, 0);
    maskedSprite->saturation(available ? 1 : kUnavailableSaturation);
    maskedSprite->brightness(available ? 1 : kUnavailableBrightness);
  }
  if (canvas) {
    canvas->overrideSorting = true;
    // Looks from the parent up, so the icon's own canvas is not the one measured.
    defaultSortOrder = SortingAbove(transform->Parent()) + 1;
    canvas->sortingOrder = defaultSortOrder;
  }
}

void UpgradeCarouselItemIcon::Animate(float currentPos, float targetPos, bool snap) {
  UpgradeCarouselItem::Animate(currentPos, targetPos, snap);
  if (rectTransform) {
    const float w = rectTransform->Size().x;
    Vec3 local = rectTransform->LocalPosition();
    local.x = animPos * kSpacing * w;
    rectTransform->SetLocalPosition(local);
  }
  // A view lying between the display position and the target, ends included, is drawn in front, so
  // the arriving icon covers the leaving one. From 2.4 towards 3, position 3 gives 0.6 * 0 = 0 and
  // is raised; position 2 gives -0.4 * -1 = 0.4 and is not.
  const float p = static_cast<float>(pos);
  if (canvas)
    canvas->sortingOrder =
        (p - currentPos) * (p - targetPos) <= 0 ? defaultSortOrder + 1 : defaultSortOrder;
  // Fades with the square of the distance: 0.75 at half a position, 0 at a whole one.
  if (fadeGroup) fadeGroup->SetAlpha(1 - Square(animPos));
  // All three depend on `animPos` as well, so they must follow each move even when no animator is
  // running.
  BorderFunc();
  BrightnessFunc();
  ScaleFunc();
}

// How far the icon counts as the centred one: 1 at the centre, 0.5 at a quarter position, 0 from
// half a position on. Two neighbours are thus never highlighted together.
float UpgradeCarouselItemIcon::Near() const {
  return Clamp01(InverseLerp(0.5f, 1.0f, 1 - std::abs(animPos)));
}

void UpgradeCarouselItemIcon::BorderFunc() {
  if (!maskedSprite || maskedSprite->borders.size() < 2) return;
  // Squared, so the border lags behind the other effects: a quarter position off centre it has
  // only 0.25 of its focused size.
  maskedSprite->borders[1] = MaskedSprite::BorderSettings::Lerp(
      unfocusBorderSettings, focusBorderSettings, Square(Near()) * focus->value);
  maskedSprite->SetDirty();
}

void UpgradeCarouselItemIcon::BrightnessFunc() {
  if (!iconRect) return;
  // The result is stored in the z of the icon's scale, while ScaleFunc owns x and y. Each reads
  // the scale back and keeps the other's part.
  const float z = 1 + Near() * (0.05f * focus->value + 0.2f * hover->value -
                                0.1f * buttonDown->value + 0.4f * flashValue());
  const Vec3 scale = iconRect->LocalScale();
  iconRect->SetLocalScale({scale.x, scale.y, z});
}

void UpgradeCarouselItemIcon::ScaleFunc() {
  if (!iconRect) return;
  // Since hover stays on during a press, a centred, pressed icon rests at 1 + 0.03 - 0.08 = 0.95.
  const float swell =
      1 + Near() * (0.03f * hover->value - 0.08f * buttonDown->value) + 0.1f * flashValue();
  // The distance shrinks the icon after the cap: to 0.875 at half a position and to 0.5 at a whole
  // one.
  const float s = std::min(kMaxScale, swell) * (1 - 0.5f * Square(animPos));
  const Vec3 scale = iconRect->LocalScale();
  iconRect->SetLocalScale({s, s, scale.z});
}

// ---- UpgradeCarouselItemName ----

void UpgradeCarouselItemName::Init() {
  UpgradeCarouselItem::Init();
  label = GetComponentInChildren<Localize>(Inactive::Include);
  text = label ? label->GetComponent<Text>() : GetComponentInChildren<Text>(Inactive::Include);
  if (text) textColor = text->GetColor();
  // Same colour at full opacity, so focus shows as the name becoming solid and not as a new hue.
  focusColor = textColor.WithAlpha(1);
  if (rectTransform) {
    // As wide as the parent, so the pivot shift in Animate is measured in parent widths.
    if (const RectTransform* parent = rectTransform->ParentRect())
      rectTransform->SetSize(0, parent->Size().x);
  }
  for (const Shared<AnimatedState>& state : {focus, hover, buttonDown})
    state->anim->SetAnimFuncs(kNameAnim);
  flash->SetAnimFuncs(kNameFlash);
  for (const Shared<TargetAnimator<float>>& anim :
       {focus->anim, hover->anim, buttonDown->anim, flash})
    anim->Subscribe({this, [this](float) { ColorFunc(); }});
}

void UpgradeCarouselItemName::SetUpgrade(const Upgrade& upgrade, bool available) {
  if (label) label->SetTerm(upgrade ? upgrade->nameTerm : emptyString);
  if (label && !upgrade && text) text->SetText(emptyString);
  // Plain colour for now; the Animate call that follows Setup brings in distance, state and
  // availability through ColorFunc.
  if (text) text->SetColor(textColor);
}

void UpgradeCarouselItemName::Animate(float currentPos, float targetPos, bool snap) {
  UpgradeCarouselItem::Animate(currentPos, targetPos, snap);
  // Slides the name by its pivot, leaving its position alone. A positive `animPos` moves the pivot
  // left of the middle, which pushes the text to the right.
  if (rectTransform) rectTransform->SetPivot({0.5f - animPos * travelDist, 0.5f});
  ColorFunc();
}

void UpgradeCarouselItemName::ColorFunc() {
  if (!text) return;
  // The strongest state wins; a sum could pass 1 when hover and press overlap.
  const float k = std::max({focus->value, hover->value, buttonDown->value});
  Color c = Lerp(textColor, focusColor, k);
  // Clamped because the term turns negative beyond one position. Half a position away, an
  // unavailable name keeps 0.75 * 0.75 = 0.5625 of its alpha.
  c.a *= Clamp01(1 - Square(animPos)) * (isAvailable ? 1 : kUnavailableTextAlpha);
  // The flash comes last, so at its peak the name is plain white whatever the fade or dimming.
  text->SetColor(Lerp(c, kWhite, flashValue()));
}

// ---- UpgradeCarouselSlave ----

void UpgradeCarouselSlave::Init() {
  if (std::exchange(initialized, true)) return;
  const std::vector<Ref<UpgradeCarouselItem>> views =
      GetComponentsInChildren<UpgradeCarouselItem>(Inactive::Include);
  if (!views.empty()) {
    items.Init(views);
    items.ExpandTo(2);
  }
  if (!driver) return;
  driver->onDisplayUpdated.Add(this, &Self::OnDisplayUpdated);
  driver->onSnapToPosition.Add(this, &Self::OnSnapToPosition);
  driver->onInteractibleStateChanged.Add(this, &Self::OnInteractibleStateChanged);
  driver->onFlash.Add(this, &Self::Flash);
  // The driver may have settled before this subscribed, and events are not repeated, so its
  // present entry and state are fetched by hand.
  OnSnapToPosition(driver->idx(), driver->selectedUpgrade());
  OnInteractibleStateChanged(driver->interactableState());
}

void UpgradeCarouselSlave::OnSnapToPosition(int rawIdx, UpgradeCarousel::Upgrade upgradeDef) {
  if (!items.IsInitialized()) return;
  items.ReturnAll();
  const Ref<UpgradeCarouselItem> item = items.GetInstance();
  item->Setup(upgradeDef, rawIdx,
              driver ? driver->interactableState() : UIInteractable::State::None, true);
  const float at = static_cast<float>(rawIdx);
  item->Animate(at, at, false);
}

void UpgradeCarouselSlave::OnInteractibleStateChanged(UIInteractable::State state) {
  for (const Ref<UpgradeCarouselItem>& item : items.InUse())
    if (item) item->SetState(state);
}

void UpgradeCarouselSlave::OnDisplayUpdated(float currentPos, float targetPos,
                                            UpgradeCarousel::Upgrade upgradeBelow,
                                            UpgradeCarousel::Upgrade upgradeAbove) {
  if (!items.IsInitialized()) return;
  // A copy, since returning views changes which are in use. They go back before UpdatePosition
  // asks for any, so they can be used again at once.
  const std::vector<Ref<UpgradeCarouselItem>> inUse = items.InUse();
  for (auto it = inUse.rbegin(); it != inUse.rend(); ++it)
    if (*it && (*it)->upgradeDef != upgradeBelow && (*it)->upgradeDef != upgradeAbove)
      items.ReturnToPool(*it);
  UpdatePosition(static_cast<int>(std::floor(currentPos)), currentPos, targetPos, upgradeBelow);
  UpdatePosition(static_cast<int>(std::ceil(currentPos)), currentPos, targetPos, upgradeAbove);
}

void UpgradeCarouselSlave::UpdatePosition(int itemPos, float currentPos, float targetPos,
                                          const UpgradeCarousel::Upgrade& upgradeDef) {
  // Looks for a view by its entry, where the carousel looks by position, and takes a new one only
  // when none shows that entry.
  for (const Ref<UpgradeCarouselItem>& item : items.InUse()) {
    if (item && item->upgradeDef == upgradeDef) {
      item->Animate(currentPos, targetPos, false);
      return;
    }
  }
  const Ref<UpgradeCarouselItem> item = items.GetInstance();
  const bool available = !driver || !driver->isUnavailable(upgradeDef);
  item->Setup(upgradeDef, itemPos,
              driver ? driver->interactableState() : UIInteractable::State::None, available);
  item->Animate(currentPos, targetPos, false);
}

void UpgradeCarouselSlave::Flash(float holdTime) {
  for (const Ref<UpgradeCarouselItem>& item : items.InUse())
    if (item) item->Flash(holdTime);
}

// ---- UpgradePanelHeroSummary ----

void UpgradePanelHeroSummary::SetHero(const HeroDefinition& heroDef) {
  // A hero without `monoHero` leaves the portrait as it was. Each widget is optional, so a panel
  // may show only some of them.
  if (portraitImage && heroDef.monoHero)
    portraitImage->SetSprite(heroDef.monoHero->iconBackground());
  if (nameText) nameText->SetText(heroDef.nameTerm);
  if (classLevelText)
    classLevelText->SetText(HeroDefinitionExtensions::GetClassDisplayTerm(heroDef));
}

}  // namespace skerwind
