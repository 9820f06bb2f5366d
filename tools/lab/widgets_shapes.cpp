#include <memory>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/input/key_code.h"
#include "game/heroes/hero_definition.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_menu.h"
#include "game/render/canvas/distance_field_settings.h"
#include "game/uikit/animators/polygon_animator.h"
#include "game/uikit/graphics/banner_polygon.h"
#include "game/uikit/graphics/decor_image.h"
#include "game/uikit/graphics/progress_bar.h"
#include "game/uikit/graphics/small_banner_graphic.h"
#include "game/uikit/widgets/loading_spinner.h"
#include "game/uikit/widgets/prerendered_ui_element.h"
#include "lab/lab_level.h"
#include "lab/widget_gallery.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// Seed of the heroes whose banners the gallery shows.
constexpr int kHeroSeed = 7;
/// Three hero colours of the game's palette: a blue, a red and a green.
constexpr Color kBannerHeroColors[] = {Color(0.16f, 0.42f, 0.78f), Color(0.78f, 0.2f, 0.18f),
                                       Color(0.25f, 0.55f, 0.3f)};

void SetText(const Ref<SceneObject>& object, std::string_view text) {
  object->GetComponentInChildren<Text>()->SetText(std::string(text));
}

void BuildFrames(GalleryPage& page) {
  page.Add("CornerFrame", {-330, 150})->SetName("Frame");
  // Narrower than two corner pieces: the corners are cut on their inner side.
  const Ref<SceneObject> narrow = page.Add("CornerFrame", {-330, -110});
  narrow->SetName("Narrow");
  RectOf(*narrow)->SetSizeDelta({36, 160});
  page.Add("DecorPanel", {140, 150})->SetName("Decor");
  // Two strips, one whose half is a whole number of tiles and one that cuts its last tile.
  page.Add("TiledStrip", {140, -60})->SetName("Whole");
  const Ref<SceneObject> cut = page.Add("TiledStrip", {140, -120});
  cut->SetName("Cut");
  RectOf(*cut)->SetSizeDelta({460, 24});
  page.Add("ProgressBar", {140, -200})->SetName("Bar");
}

void PlayFrames(GalleryPage& page) {
  const Ref<ProgressBar> bar = page.Find("Bar")->GetComponent<ProgressBar>();
  bar->ratio(0.35f);
  page.Wait(0.15f);
  page.Shot("easing");
  page.Wait(2);
  page.Shot("rest");
  // Each of the panel's eight ways of laying its pattern, then back to the first.
  const Ref<DecorImage> decor = page.Find("Decor/Weave")->GetComponent<DecorImage>();
  for (int turn = 0; turn < 8; ++turn) {
    decor->IterateOrientation();
    page.Wait(0.1f);
  }
  bar->ResetRatio(0.8f);
  page.Wait(0.5f);
}

const RegisterGalleryPiece kFrames({"shapes-frames", BuildFrames, PlayFrames});

void BuildStuds(GalleryPage& page) {
  page.Add("StuddedPanel", {-230, 0})->SetName("Swelling");
  // The same panel with its studs even, for comparison.
  const Ref<SceneObject> even = page.Add("StuddedPanel", {230, 0});
  even->SetName("Even");
  const Ref<CornerDistanceFieldSettings> cut =
      page.Find("Even/Studs")->GetComponent<CornerDistanceFieldSettings>();
  cut->corners(0);
  cut->center(0);
}

void PlayStuds(GalleryPage& page) {
  page.Wait(0.3f);
  page.Shot("rest");
  // The middle row and column swell instead, then the studs double and halve again.
  const Ref<CornerDistanceFieldSettings> cut =
      page.Find("Swelling/Studs")->GetComponent<CornerDistanceFieldSettings>();
  cut->corners(0);
  cut->center(0);
  cut->centerX(0.1f);
  cut->centerY(0.1f);
  const Ref<DecorImage> studs = page.Find("Even/Studs")->GetComponent<DecorImage>();
  studs->DoubleTiling();
  page.Wait(0.3f);
  page.Shot("crossed");
  studs->HalveTiling();
  page.Wait(0.3f);
}

const RegisterGalleryPiece kStuds({"shapes-studs", BuildStuds, PlayStuds});

void BuildButtons(GalleryPage& page) {
  const Ref<SceneObject> menu = page.Add("UIMenuPanel", {-200, 0});
  menu->SetName("Menu");
  const char* labels[] = {"Raid", "Trade", "Leave"};
  for (const char* label : labels) {
    const Ref<SceneObject> button =
        Instantiate(Assets::Template<SceneObject>("PolygonButton"), menu->transform);
    button->SetName(label);
    SetText(button, label);
  }
  page.Find("Menu/Title")->GetComponent<Text>()->SetText("Harbour");
  page.Add("PolygonArrowButton", {200, 60})->SetName("Next");
  const Ref<SceneObject> back = page.Add("PolygonArrowButton", {200, -60});
  back->SetName("Back");
  RectOf(*back)->SetLocalScale({-1, 1, 1});
  SetText(page.Add("NoticeFrame", {380, 220}), "Longships sighted off the north cliffs.");
  menu->GetComponent<UIMenu>()->OpenMenu();
}

void PlayButtons(GalleryPage& page) {
  Player& player = page.player;
  page.Shot("rest");
  const Vec2 raid = page.PointOf("Menu/Raid");
  page.Hover(raid);
  page.Press(raid, 0.4f);
  page.Wait(0.4f);
  player.Click(page.PointOf("Next"));
  player.Move({8, 8});
  // Focus by keys and by the pad, then a confirmed press.
  player.Key(KeyCode::DownArrow);
  page.Wait(0.5f);
  page.Shot("focus");
  player.Key(KeyCode::Return);
  page.Wait(0.1f);
  page.Shot("focus-click");
  player.Pad(PadElement::Down);
  player.Pad(PadElement::Up);
  page.Wait(0.5f);
  // Disabled, selected and flashed, each shown at rest.
  page.Find("Menu/Leave")->GetComponent<UIClickable>()->SetDisabled(true);
  page.Find("Menu/Trade")->GetComponent<UIClickable>()->SetSelected(true);
  page.Wait(0.6f);
  page.Shot("disabled-selected");
  page.Find("Menu/Raid")->GetComponent<PolygonAnimator>()->Flash();
  page.Wait(0.1f);
  page.Shot("flash");
  page.Wait(1.5f);
}

const RegisterGalleryPiece kButtons({"shapes-buttons", BuildButtons, PlayButtons});

std::vector<std::shared_ptr<HeroDefinition>> bannerHeroes;

void BuildBanners(GalleryPage& page) {
  bannerHeroes.clear();
  for (int id = 0; id < 3; ++id) {
    auto hero = std::make_shared<HeroDefinition>(id);
    hero->nameTerm = fmt::format("Hero{}", id);
    hero->SetColor(kBannerHeroColors[id]);
    bannerHeroes.push_back(hero);
  }
  GiveHeroesLooks(bannerHeroes, page.Root()->sceneObject, kHeroSeed);
  for (int id = 0; id < 3; ++id) {
    const HeroDefinition& hero = *bannerHeroes[id];
    const float y = 220 - 130.0f * static_cast<float>(id);
    page.Add("HeroBanner", {-300, y})->GetComponent<BannerPolygon>()->Setup(hero, false);
    page.Add("HeroBanner", {-300, y - 56})->GetComponent<BannerPolygon>()->Setup(hero, true);
    page.Add("HeroBannerPlain", {180, y})->GetComponent<BannerGraphic>()->Setup(hero);
    page.Add("SmallHeroBanner", {480, y - 20})->GetComponent<SmallBannerGraphic>()->Setup(hero);
  }
}

void PlayAtRest(GalleryPage& page) {
  page.Wait(0.5f);
  page.Shot("rest");
}

const RegisterGalleryPiece kBanners({"shapes-banners", BuildBanners, PlayAtRest});

void BuildSpinner(GalleryPage& page) { page.Add("LoadingSpinner")->SetName("Spinner"); }

void PlaySpinner(GalleryPage& page) {
  page.Wait(0.3f);
  page.Shot("beat");
  page.Wait(0.6f);
  page.Shot("later");
  // Loading is over: the spinner stops, and the page comes to rest.
  page.Find("Spinner")->GetComponent<LoadingSpinner>()->SetEnabled(false);
}

const RegisterGalleryPiece kSpinner({"shapes-spinner", BuildSpinner, PlaySpinner});

/// A prerendered panel beside its live twin: the two should look the same.
void BuildPrerendered(GalleryPage& page) {
  SetText(page.Add("NoticeFrame", {-230, 200}), "Drawn every frame");
  SetText(page.Add("NoticeFrame", {230, 200}), "Drawn once");
  page.Add("DecorPanel", {-230, -40})->SetName("Live");
  page.Add("PrerenderedPanel", {230, -40})->SetName("Picture");
}

const RegisterGalleryPiece kPrerendered({"shapes-prerendered", BuildPrerendered, PlayAtRest});

}  // namespace
}  // namespace lab
