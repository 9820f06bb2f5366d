/*
 * Fills and animates the inventory's description of one upgrade. A pool hands a panel out, `Setup`
 * writes the header, name and level rows from the upgrade's definition and what the player has of
 * it, and the fade in `visible` ends its turn: once inactive, the panel gives itself back. The
 * level rows come from a second pool inside the panel and are dealt afresh at each `Setup`. `Init`
 * creates the animators and that pool, so the methods that rely on them call it first.
 */
#include "game/menus/inventory/info_panel.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/menus/inventory/inventory_upgrade_token.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/uikit/layout/child_layouts.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "META_INVENTORY/UNKNOWN/UPGRADE_TEXT"}};
}  // namespace

namespace skerwind {

DECLARE(InfoPanelEntry) {}

DECLARE(UpgradeLevelInfo) {
  FIELDS(icon, goldText, desciptionLocalize, descriptionText, coinSprite, coinMask);
}

DECLARE(StartingItemInfo) { FIELDS(descriptionLocalize, descriptionText); }

DECLARE(InfoPanel) {
  FIELDS(headerIcon, headerTraitStarter, headerTraitNonStarter, headerUnknown,
         headerTraitIconStarter, headerTraitIconNonStarter, traitBanner, nameLocalize,
         levelContainer);
  OPERATIONS(OnOpen);
}

namespace {

/// The border of an upgrade icon that rings a starting upgrade.
constexpr size_t kStarterBorder = 2;

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Index 2 needs at least three borders. A sprite with fewer keeps its widths and is only marked
// dirty.
void SetStarterRing(MaskedSprite& sprite, float width) {
  if (sprite.borders.size() > kStarterBorder) sprite.borders[kStarterBorder].width = width;
  sprite.SetDirty();
}

}  // namespace

// ---- UpgradeLevelInfo ----

void UpgradeLevelInfo::Setup(const HeroUpgradeDefinition& upgradeDef, int level, bool isKnown) {
  // `level` counts from 0 and must lie within `upgradeDef.levels`, or `at` below throws. A cost of
  // 1 or more makes a coin row; anything less keeps the upgrade's own icon.
  const int cost = upgradeDef.GetLevelCost(level);
  const bool coinRow = cost >= 1;
  if (coinRow) {
    SetAsCoin(isKnown ? std::to_string(cost) : "?");
  } else if (icon) {
    icon->Set(upgradeDef, level);
    // Comes after `Set`, so that the type's placeholder replaces the picture of a level not
    // reached. Without a type the picture from `Set` stays.
    if (!isKnown && upgradeDef.upgradeType) icon->sprite(upgradeDef.upgradeType->unknownIcon);
  }
  if (icon) {
    icon->shaderSettings.outlineWidth = coinRow ? kCoinOutline : kIconOutline;
    // An upgrade with a single level shows no icon here, coin or not, while the price text below
    // follows the cost alone.
    icon->sceneObject->SetActive(upgradeDef.NumLevels() > 1);
    icon->brightness(isKnown ? 1 : kUnknownBrightness);
    icon->saturation(isKnown ? 1 : kUnknownSaturation);
    icon->SetDirty();
  }
  if (goldText) goldText->sceneObject->SetActive(coinRow);

  const HeroUpgradeDefinition::Level& entry = upgradeDef.levels.at(level);
  std::string term;
  // An unreached level 0 takes the riddle of the upgrade's type, higher ones share one riddle, and
  // an unreached level 0 without a type leaves the term empty.
  if (isKnown) {
    term = entry.prepurchaseDescription.empty() ? entry.description : entry.prepurchaseDescription;
  } else if (level > 0) {
    term = unknownLevelTerm;
  } else if (upgradeDef.upgradeType) {
    term = upgradeDef.upgradeType->unknownDescriptionTerm;
  }
  if (desciptionLocalize) desciptionLocalize->SetTerm(term);
  const float alpha = isKnown ? 1 : kUnknownTextAlpha;
  if (descriptionText) descriptionText->SetAlpha(alpha);
  if (goldText) goldText->SetAlpha(alpha);
}

void UpgradeLevelInfo::SetAsCoin(const std::string& text) {
  if (goldText) goldText->SetText(text);
  if (!icon) return;
  icon->sprite(coinSprite);
  icon->mask(coinMask);
  icon->foreground(nullptr);
  // The borders are made transparent rather than removed, so code that reaches a border by its
  // index still finds it in place.
  for (MaskedSprite::BorderSettings& border : icon->borders)
    if (border.sprite) border.color.a = 0;
}

// ---- StartingItemInfo ----

void StartingItemInfo::Setup(const HeroUpgradeDefinition& upgradeDef, bool isUnlocked) {
  if (descriptionText) descriptionText->SetAlpha(isUnlocked ? 1 : kLockedAlpha);
  if (descriptionLocalize && upgradeDef.upgradeType)
    descriptionLocalize->SetTerm(isUnlocked ? upgradeDef.upgradeType->startItemUnlockedTerm
                                            : upgradeDef.upgradeType->startItemLockedTerm);
}

// ---- InfoPanel ----

void InfoPanel::Init() {
  // Runs its body once, however often it is called: the pool's hooks, `OnOpen` and `Setup` may
  // each be the first to need it.
  if (std::exchange(initialized, true)) return;
  if (nameLocalize) nameText = nameLocalize->GetComponent<Text>();
  const std::vector<Ref<UpgradeLevelInfo>> entries =
      GetComponentsInChildren<UpgradeLevelInfo>(Inactive::Include);
  if (!entries.empty()) {
    levelInfos.Init(entries);
    levelInfos.ExpandTo(kLevelInfos);
  }
  startingInfo = GetComponentInChildren<StartingItemInfo>(Inactive::Include);
  canvasGroup = GetComponent<CanvasGroup>();
  // The parent of the header icon is the part that slides. Without it the position reads as zero
  // and writes do nothing.
  if (headerIcon && headerIcon->transform->Parent())
    content = headerIcon->transform->Parent().As<RectTransform>();
  posAnim = TargetAnimator<Vec2>::Create({this, [this] { return ContentPosition(); }},
                                         {this, [this](Vec2 at) { WriteContentPosition(at); }},
                                         stateRoot, LerpTowards2::Standard(), "posAnim");
  visible = AnimatedState::Create("up", stateRoot);
  if (canvasGroup) visible->Subscribe(canvasGroup);
  visible->AddOnActivity({this, [this](bool active) {
                            // Faded out, the panel waits in its pool for the next token.
                            if (!active && handedOut) ReturnToPool();
                          }});
  if (levelContainer && levelContainer->transform->Parent())
    infoContainer = levelContainer->transform->Parent().As<RectTransform>();
}

Vec2 InfoPanel::ContentPosition() const {
  return content ? Vec2(content->LocalPosition()) : Vec2{0};
}

void InfoPanel::WriteContentPosition(Vec2 position) {
  if (!content) return;
  // The slide is flat, so the depth is read back and kept.
  const Vec3 local = content->LocalPosition();
  content->SetLocalPosition({position.x, position.y, local.z});
}

void InfoPanel::OnRemoved() {
  Init();
  sceneObject->SetActive(true);
  visible->anim->SetTargetAndCurrent(0);
  // Raised after the fade is put to 0, so that this reset cannot send the panel back through the
  // activity callback in `Init`.
  handedOut = true;
}

void InfoPanel::OnReturned() {
  Init();
  // Given back in the middle of its fade, it must not give itself back again when that ends.
  handedOut = false;
  visible->SetActive(false);
  visible->anim->SetTargetAndCurrent(0);
  levelInfos.ReturnAll();
  sceneObject->SetActive(false);
}

void InfoPanel::OnStart() { ForceChildLayoutUpdates(*transform, Inactive::Include); }

void InfoPanel::OnOpen() {
  Init();
  visible->anim->SetTargetAndCurrent(0);
  visible->SetActive(true);
}

// `maxLevel` is the highest level reached, counted from 0; an upgrade not yet found comes with -1,
// which makes each row below unknown.
void InfoPanel::Setup(Ref<inventory::UpgradeToken> token, int maxLevel, bool isKnown,
                      bool isStartItem) {
  Init();
  upgradeToken = token;
  const HeroUpgradeDefinition& upgradeDef = *token->upgradeDef();
  const bool isTrait = upgradeDef.TypeEnum() == HeroUpgradeTypeEnum::Trait;

  SetActive(headerTraitStarter, isTrait && isKnown && isStartItem);
  SetActive(headerTraitNonStarter, isTrait && isKnown && !isStartItem);
  if (headerIcon) headerIcon->sceneObject->SetActive(!isTrait && isKnown);
  // The banner's parent is switched rather than the banner, so whatever else hangs below that
  // parent comes and goes with it.
  if (traitBanner) SetActive(traitBanner->transform->Parent()->sceneObject, isTrait && isKnown);
  SetActive(headerUnknown, !isKnown);

  if (isKnown && isTrait) {
    const Color tint = token->RainbowColor();
    if (traitBanner) traitBanner->SetColor(tint);
    if (headerTraitIconStarter) headerTraitIconStarter->SetColor(tint);
    for (const Ref<CanvasImage>& image : {headerTraitIconStarter, headerTraitIconNonStarter})
      if (image) image->SetSprite(upgradeDef.infoSprite);
  }
  if (isKnown && !isTrait && headerIcon) {
    headerIcon->Set(upgradeDef, maxLevel);
    // The width is written even when it is 0, because a reused panel may still carry the ring of
    // the upgrade it showed before.
    SetStarterRing(*headerIcon, isStartItem && upgradeDef.CanBeStartingItem() ? kStarterRing : 0);
  }

  if (nameLocalize) {
    nameLocalize->SetTerm(isKnown || !upgradeDef.upgradeType
                              ? upgradeDef.nameTerm
                              : upgradeDef.upgradeType->unknownNameTerm);
  }

  // Rows of the previous upgrade go back first; otherwise they would stay on show among the new
  // ones.
  levelInfos.ReturnAll();
  if (levelInfos.IsInitialized()) {
    for (int level = 0; level < upgradeDef.NumLevels(); ++level) {
      const Ref<UpgradeLevelInfo> entry = levelInfos.GetInstance();
      // With `maxLevel` 1 and three levels, rows 0 and 1 are told in full and row 2 is a riddle.
      entry->Setup(upgradeDef, level, level <= maxLevel);
      // Each row is sent behind its siblings in turn, so the rows stand in level order whatever
      // order the pool hands them out in.
      entry->transform->SetSiblingIndex(entry->transform->Parent()->ChildCount());
    }
  }

  if (startingInfo) {
    // The row appears for an upgrade that can be a starting one at all; `isStartItem` then picks
    // its text and dimming.
    const bool offered = upgradeDef.CanBeStartingItem();
    startingInfo->sceneObject->SetActive(offered);
    if (offered) startingInfo->Setup(upgradeDef, isStartItem);
  }
}

}  // namespace skerwind
