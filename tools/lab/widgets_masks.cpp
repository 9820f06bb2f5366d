// The gallery's portraits, upgrade icons, heads and coin badges, and the atlas of the kit's icons.

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/menus/ui_interactable.h"
#include "game/render/canvas/headshot_image.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/render/sprites/sprite_factory.h"
#include "game/uikit/animators/coin_graphic.h"
#include "game/uikit/animators/masked_sprite_animated.h"
#include "lab/hero_looks.h"
#include "lab/widget_gallery.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

constexpr int kHeroSeed = 7;
constexpr int kHeroCount = 3;
/// The pieces are drawn for the game's screens; the gallery shows them larger, to be looked at.
constexpr float kShowScale = 1.75f;

Ref<SceneObject> AddLarger(GalleryPage& page, std::string_view templateName, Vec2 at) {
  const Ref<SceneObject> piece = page.Add(templateName, at);
  const Ref<RectTransform> rect = piece->GetComponent<RectTransform>();
  rect->SetSizeDelta(rect->SizeDelta() * kShowScale);
  return piece;
}

/// Three heroes of one seed, composed once for the whole gallery.
const std::vector<Ref<MonoHero>>& Heroes() {
  static std::vector<Ref<MonoHero>> heroes = ComposeHeroLooks(kHeroSeed, kHeroCount);
  return heroes;
}

Ref<MaskedSprite> AddPortrait(GalleryPage& page, std::string name, Vec2 at, int hero) {
  const Ref<SceneObject> portrait = AddLarger(page, "UIPortrait", at);
  portrait->SetName(std::move(name));
  const Ref<MaskedSprite> sprite = portrait->GetComponent<MaskedSprite>();
  sprite->Set(*Heroes().at(hero));
  return sprite;
}

// Portraits --------------------------------------------------------------------------------------

void BuildPortraits(GalleryPage& page) {
  for (int i = 0; i < kHeroCount; ++i)
    AddPortrait(page, fmt::format("Hero{}", i), {-320.0f + 320 * i, 170}, i);
  // The same three again, selected, unavailable, and both.
  for (int i = 0; i < kHeroCount; ++i) {
    const Ref<MaskedSprite> portrait =
        AddPortrait(page, fmt::format("Marked{}", i), {-320.0f + 320 * i, -170}, i);
    const Ref<MaskedSpriteAnimated> look = portrait->GetComponent<MaskedSpriteAnimated>();
    look->selected = i != 1;
    look->avaliable = i == 0;
  }
}

/// Each portrait brightens and swells under the pointer, a press sinks it, and it settles back.
void PlayPortraits(GalleryPage& page) {
  page.Shot("rest");
  const Vec2 first = page.PointOf("Hero0");
  page.Hover(first);
  page.Press(first, 0.3f);
  page.player.Move({10, 10});
  page.Find("Hero1")->GetComponent<UIClickable>()->SetSelected(true);
  page.Wait(0.5f);
  page.Shot("selected");
}

// The border cases of a masked sprite ----------------------------------------------------------

void BuildMaskedSprites(GalleryPage& page) {
  using Border = MaskedSprite::BorderSettings;
  const Border ink{Color(0.14f, 0.15f, 0.17f), 0.15f, 0};
  const Border linen{Color(0.94f, 0.9f, 0.82f), 0.25f, 2};
  const Border gold{Color(0.95f, 0.76f, 0.31f), 0.35f, 1};
  const struct {
    const char* name;
    std::vector<Border> borders;
    bool shadow;
    float radial;
  } cases[] = {{"Bare", {}, false, 1},
               {"OneRing", {ink}, false, 1},
               {"TwoRings", {linen, ink}, true, 1},
               {"Shadow", {ink}, true, 1},
               {"Radial0", {linen, ink}, false, 0},
               {"Radial25", {linen, ink}, false, 0.25f},
               {"Radial50", {linen, ink}, false, 0.5f},
               {"Radial100", {gold, ink}, true, 1}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const Vec2 at{-420.0f + 280 * static_cast<float>(i % 4), i < 4 ? 170.0f : -170.0f};
    const Ref<MaskedSprite> sprite =
        AddPortrait(page, c.name, at, static_cast<int>(i % kHeroCount));
    // Seen as drawn, without the answer to the pointer.
    sprite->GetComponent<MaskedSpriteAnimated>()->SetEnabled(false);
    sprite->borders = c.borders;
    if (!c.shadow) sprite->shadowSettings.color = kClear;
    sprite->radial(c.radial);
    sprite->SetDirty();
  }
}

void PlayMaskedSprites(GalleryPage& page) { page.Shot("cases"); }

// Upgrade icons ----------------------------------------------------------------------------------

/// The first upgrades of the game's list that have a picture, one of each kind where it can.
std::vector<Ref<HeroUpgradeDefinition>> ShownUpgrades(size_t count) {
  std::vector<Ref<HeroUpgradeDefinition>> shown;
  std::vector<HeroUpgradeTypeEnum> kinds;
  const std::vector<Ref<HeroUpgradeDefinition>> all = Assets::All<HeroUpgradeDefinition>();
  for (const bool newKindsOnly : {true, false}) {
    for (const Ref<HeroUpgradeDefinition>& upgrade : all) {
      if (shown.size() == count) return shown;
      if (!upgrade->GetSprite() || !upgrade->upgradeType) continue;
      if (std::ranges::find(shown, upgrade) != shown.end()) continue;
      const bool newKind = std::ranges::find(kinds, upgrade->TypeEnum()) == kinds.end();
      if (newKindsOnly && !newKind) continue;
      kinds.push_back(upgrade->TypeEnum());
      shown.push_back(upgrade);
    }
  }
  return shown;
}

void BuildUpgradeIcons(GalleryPage& page) {
  const std::vector<Ref<HeroUpgradeDefinition>> upgrades = ShownUpgrades(5);
  for (size_t i = 0; i < upgrades.size(); ++i) {
    for (int level = 0; level < 3; ++level) {
      const Ref<SceneObject> icon = AddLarger(
          page, "UIUpgradeIcon", {-480.0f + 240 * static_cast<float>(i), 330.0f - 210 * level});
      icon->SetName(fmt::format("Upgrade{}Level{}", i, level));
      icon->GetComponent<MaskedSprite>()->Set(*upgrades[i], level);
    }
  }
  // Below them, what an upgrade of each kind looks like before it is found.
  int column = 0;
  for (const Ref<HeroUpgradeType>& kind : Assets::All<HeroUpgradeType>()) {
    const Ref<SceneObject> icon =
        AddLarger(page, "UIUpgradeIcon", {-480.0f + 240 * static_cast<float>(column++), -330});
    icon->SetName(fmt::format("Unknown{}", kind->Name()));
    const Ref<MaskedSprite> sprite = icon->GetComponent<MaskedSprite>();
    sprite->mask(kind->mask);
    sprite->sprite(kind->unknownIcon);
    sprite->spriteScale = 0.75f;
  }
}

void PlayUpgradeIcons(GalleryPage& page) {
  page.Shot("levels");
  const Vec2 icon = page.PointOf("Upgrade0Level1");
  page.Hover(icon);
  page.player.Click(icon);
  page.player.Move({10, 10});
}

// Heads ------------------------------------------------------------------------------------------

/// The heroes' soldiers and commanders as the information panels show them: mirrored, and as drawn.
void BuildHeadshots(GalleryPage& page) {
  for (int i = 0; i < kHeroCount; ++i) {
    MonoHero& hero = *Heroes().at(i);
    const Ref<Sprite> pictures[] = {hero.agentSpriteMinion(), hero.agentSpriteHero()};
    for (int k = 0; k < 4; ++k) {
      const bool flip = k % 2 == 1;
      const Ref<SceneObject> head = AddLarger(page, "UIHeadshot", {0, 0});
      head->GetComponent<RectTransform>()->SetAnchoredPosition(
          {-510.0f + 400 * i + 220 * static_cast<float>(k % 2), k < 2 ? 120.0f : -120.0f});
      head->SetName(
          fmt::format("Head{}{}{}", i, k < 2 ? "Soldier" : "Commander", flip ? "Flipped" : ""));
      const Ref<HeadshotImage> image = head->GetComponent<HeadshotImage>();
      image->sprite(pictures[k / 2]);
      image->flipX = flip;
    }
  }
}

void PlayHeadshots(GalleryPage& page) { page.Shot("heads"); }

// Coin badges ------------------------------------------------------------------------------------

void BuildCoinBadges(GalleryPage& page) {
  // A coin scales itself as it pops in and out, so the shelf that they stand on is made larger.
  const Ref<SceneObject> shelf = SceneObject::Create("Shelf", page.Root()->transform);
  shelf->AddComponent<RectTransform>();
  shelf->transform->SetLocalScale({2, 2, 1});
  const char* names[] = {"Neutral", "Affordable", "Unaffordable", "Discounted"};
  for (int i = 0; i < 4; ++i) {
    const Ref<SceneObject> badge =
        Instantiate(Assets::FindTemplate("UICoinBadge"), shelf->transform);
    badge->GetComponent<RectTransform>()->SetAnchoredPosition({-240.0f + 160 * i, 0});
    badge->SetName(names[i]);
    // The last, a price of three digits, shrinks to stay within the rim.
    badge->GetComponent<CoinGraphic>()->number(i < 3 ? 40 + 15 * i : 125);
  }
}

void PlayCoinBadges(GalleryPage& page) {
  page.Find("Shelf/Affordable")->GetComponent<CoinGraphic>()->SetAffordable(true);
  page.Find("Shelf/Unaffordable")->GetComponent<CoinGraphic>()->SetAffordable(false);
  const Ref<CoinGraphic> discounted = page.Find("Shelf/Discounted")->GetComponent<CoinGraphic>();
  discounted->SetAffordable(true);
  discounted->discount->SetActive(true);
  page.Wait(0.1f);
  page.Shot("flash");
  page.Wait(1.3f);
  page.Shot("hop");
  // A count that drops to nothing shrinks away.
  const Ref<CoinGraphic> neutral = page.Find("Shelf/Neutral")->GetComponent<CoinGraphic>();
  neutral->number(0);
  page.Wait(1);
  neutral->number(25);
}

const RegisterGalleryPiece kPortraits({"portraits", BuildPortraits, PlayPortraits});
const RegisterGalleryPiece kMaskedSprites({"masked-sprites", BuildMaskedSprites,
                                           PlayMaskedSprites});
const RegisterGalleryPiece kUpgradeIcons({"upgrade-icons", BuildUpgradeIcons, PlayUpgradeIcons});
const RegisterGalleryPiece kHeadshots({"headshots", BuildHeadshots, PlayHeadshots});
const RegisterGalleryPiece kCoinBadges({"coin-badges", BuildCoinBadges, PlayCoinBadges});

// The atlas --------------------------------------------------------------------------------------

constexpr int kAtlasHeight = 512;
constexpr float kIconSide = 112;
constexpr float kIconGap = 16;

/// Lays the portraits, the upgrade icons and a coin out on a canvas of their own, seen by a
/// sprite factory's camera, and saves the atlas that it makes of them.
void MakeAtlas(GalleryPage& page, const std::filesystem::path& file) {
  const Ref<SceneObject> rig = SceneObject::Create("Icon Atlas");
  rig->transform->SetPosition({0, -5000, 0});
  const Ref<Camera> camera = rig->AddComponent<Camera>();
  camera->backgroundColor = kClear;
  // Until it has its own target it draws to the screen, first of all, under the backdrop.
  camera->depth = -100;
  // Made while switched off, so that it is never fitted to the screen as an overlay would be.
  const Ref<SceneObject> layout = SceneObject::Create("Layout", rig->transform);
  layout->SetActive(false);
  layout->AddComponent<Canvas>()->mode = CanvasMode::World;
  layout->transform->SetLocalPosition({0, 0, 10});
  // The icons are laid out left to right and up the 512 rows, within the factory's height.
  std::vector<std::string> icons;
  for (int i = 0; i < kHeroCount; ++i) icons.push_back(fmt::format("hero {}", i));
  for (const Ref<HeroUpgradeDefinition>& upgrade : ShownUpgrades(8))
    icons.push_back(upgrade->Name());
  const int perColumn = static_cast<int>(kAtlasHeight / (kIconSide + kIconGap));
  const int columns = (static_cast<int>(icons.size()) + perColumn - 1) / perColumn;
  const Vec2 size{NextPowerOfTwo(static_cast<int>(columns * (kIconSide + kIconGap))), kAtlasHeight};
  layout->GetComponent<RectTransform>()->SetSizeDelta(size);
  const Ref<SpriteFactory> factory = rig->AddComponent<SpriteFactory>();
  const std::vector<Ref<HeroUpgradeDefinition>> upgrades = ShownUpgrades(8);
  for (size_t i = 0; i < icons.size(); ++i) {
    const bool isHero = i < kHeroCount;
    const Ref<SceneObject> icon = Instantiate(
        Assets::FindTemplate(isHero ? "UIPortrait" : "UIUpgradeIcon"), layout->transform);
    const Ref<RectTransform> rect = icon->GetComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(Vec2(kIconSide));
    const int column = static_cast<int>(i) / perColumn, row = static_cast<int>(i) % perColumn;
    rect->SetAnchoredPosition({kIconGap / 2 + column * (kIconSide + kIconGap),
                               kIconGap / 2 + row * (kIconSide + kIconGap)});
    const Ref<MaskedSprite> sprite = icon->GetComponent<MaskedSprite>();
    if (isHero)
      sprite->Set(*Heroes().at(i));
    else
      sprite->Set(*upgrades.at(i - kHeroCount), 2);
    icon->AddComponent<FactorySprite>();
  }
  layout->SetActive(true);
  factory->StartRoutine(factory->RenderEnumerator());
  page.Wait(0.3f);
  if (!factory->tex) Fail("the sprite factory made no atlas");
  factory->tex->GetImage().SavePng(file);
  // Each icon now stands on the page as the sprite that was made of it.
  int shown = 0;
  for (const Ref<FactorySprite>& made : rig->GetComponentsInChildren<FactorySprite>()) {
    const Ref<SceneObject> copy =
        SceneObject::Create(fmt::format("Made{}", shown), page.Root()->transform);
    const Ref<CanvasImage> image = copy->AddComponent<CanvasImage>();
    image->SetSprite(made->sprite);
    image->SetType(CanvasImage::Type::Simple);
    // The atlas holds what the icons' shader wrote: colour already multiplied by its alpha.
    image->SetMaterial(Assets::Get<Material>("AlphaBlendPremultiplied"));
    const Ref<RectTransform> rect = copy->GetComponent<RectTransform>();
    rect->SetSizeDelta(Vec2(kIconSide));
    rect->SetAnchoredPosition(
        {-560.0f + 140 * static_cast<float>(shown % 9), shown < 9 ? 100.0f : -60.0f});
    ++shown;
  }
  page.Wait(0.1f);
  page.Shot("made");
  DestroyNow(rig);
}

const RegisterGalleryAtlas kAtlas(MakeAtlas);

}  // namespace
}  // namespace lab
