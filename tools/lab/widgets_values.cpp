#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/text/localization.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/menus/ui_menu.h"
#include "game/input/menus/ui_navigable.h"
#include "game/uikit/menus/generated_menu.h"
#include "game/uikit/scrollgrid/scroll_grid.h"
#include "game/uikit/scrollgrid/scroll_grid_item.h"
#include "game/uikit/scrollgrid/scroll_grid_switcher.h"
#include "game/uikit/widgets/popup_widget.h"
#include "game/uikit/widgets/popup_widget_option.h"
#include "lab/widget_gallery.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

void BuildMenuButton(GalleryPage& page) {
  const Ref<SceneObject> button = page.Add("UIButton");
  button->SetName("Button");
  button->transform->Find("Face/Label")->GetComponent<Text>()->SetText("Set sail");
}

/// The plank lifts under the pointer, sinks while pressed and dips at the click.
void PlayMenuButton(GalleryPage& page) {
  const Vec2 centre = page.PointOf("Button");
  page.Shot("rest");
  page.Hover(centre);
  page.Press(centre, 0.5f);
  page.player.Move({10, 10});
}

const RegisterGalleryPiece kMenuButton({"menu-button", BuildMenuButton, PlayMenuButton});

/// What the test menu's rows read and write, as a settings record would hold it.
struct TestSettings {
  bool subtitles = true;
  bool confirmMoves = false;
  int volume = 8;
  int brightness = 50;
  int difficulty = 1;
  bool vibration = true;
  bool tutorial = false;
  int language = 0;
};

TestSettings settings;

/// The menus take a pad's direction again only after a pause, in seconds.
constexpr float kPadPause = 0.3f;

const std::vector<std::string> kDifficulties = {"Easy", "Normal", "Hard"};
const std::vector<std::string> kLanguages = {"English",    "Deutsch",   "Français", "Español",
                                             "Italiano",   "Português", "Polski",   "Русский",
                                             "Nederlands", "Svenska",   "Norsk",    "Dansk"};

template <class T>
Delegate<T()> Reads(const Ref<GeneratedMenu>& menu, T TestSettings::* field) {
  return {menu, [field] { return settings.*field; }};
}

template <class T>
Delegate<bool(T)> Writes(const Ref<GeneratedMenu>& menu, T TestSettings::* field) {
  return {menu, [field](T value) {
            settings.*field = value;
            return true;
          }};
}

/// The test menu's rows, as a settings menu makes them: one of each kind, with the labels shown as
/// they are.
void BuildGeneratedMenu(GalleryPage& page) {
  settings = {};
  const Ref<SceneObject> panel = page.Add("GeneratedTestMenu", {-240, 0});
  panel->SetName("Menu");
  const Ref<SceneObject> popupObject = page.Add("ChoicePopup");
  popupObject->SetName("Popup");
  const Ref<GeneratedMenu> menu = panel->GetComponent<GeneratedMenu>();
  menu->MaybeInitialize();
  panel->transform->Find("Title")->GetComponent<Text>()->SetText("Options");
  const auto label = [](auto row, const char* text) {
    row->SetNonLocalizedLabel(text);
    return row;
  };
  label(menu->AddButton("", {menu, [] { return false; }}), "Credits")
      ->sceneObject->SetName("Button");
  label(menu->AddBoolWidget("", Reads(menu, &TestSettings::subtitles),
                            Writes(menu, &TestSettings::subtitles)),
        "Subtitles")
      ->sceneObject->SetName("Bool");
  const Ref<IntWidget> volume = menu->AddIntWidget("", Reads(menu, &TestSettings::volume),
                                                   Writes(menu, &TestSettings::volume));
  label(volume, "Music volume")->sceneObject->SetName("Int");
  volume->SetMinMax(0, 10);
  label(menu->AddMultiSelectWidget("", kDifficulties, false, Reads(menu, &TestSettings::difficulty),
                                   Writes(menu, &TestSettings::difficulty)),
        "Difficulty")
      ->sceneObject->SetName("Choice");
  label(menu->AddOnOffWidget("", Reads(menu, &TestSettings::vibration),
                             Writes(menu, &TestSettings::vibration)),
        "Vibration")
      ->sceneObject->SetName("OnOff");
  label(menu->AddYesNoWidget("", Reads(menu, &TestSettings::tutorial),
                             Writes(menu, &TestSettings::tutorial)),
        "Show the tutorial")
      ->sceneObject->SetName("YesNo");

  const Ref<IntWidget> brightness =
      Instantiate(Assets::FindTemplate("PercentRow"), menu->widgetParent)
          ->GetComponent<IntWidget>();
  brightness->sceneObject->SetName("Percent");
  brightness->Initialize("", Reads(menu, &TestSettings::brightness),
                         Writes(menu, &TestSettings::brightness));
  brightness->SetNonLocalizedLabel("Brightness");
  brightness->SetStepSize(5).SetMinMax(0, 100);
  menu->slaveUpdates.Add(brightness, [brightness] { brightness->SlaveUpdate(); });

  const Ref<PopupWidget> language =
      Instantiate(Assets::FindTemplate("PopupRow"), menu->widgetParent)
          ->GetComponent<PopupWidget>();
  language->sceneObject->SetName("Popup");
  language->SetValues(kLanguages, false);
  language->Initialize("", Reads(menu, &TestSettings::language),
                       Writes(menu, &TestSettings::language));
  language->SetNonLocalizedLabel("Language");
  language->SetPopup(popupObject->GetComponent<PopupWidget_Popup>());
  popupObject->SetActive(false);
  menu->slaveUpdates.Add(language, [language] { language->SlaveUpdate(); });

  const Ref<SceneObject> toggle = page.Add("ToggleRow", {560, 260});
  toggle->SetName("Toggle");
  toggle->GetComponent<BoolWidget>()
      ->Initialize("", Reads(menu, &TestSettings::confirmMoves),
                   Writes(menu, &TestSettings::confirmMoves))
      .SetNonLocalizedLabel("Confirm moves");
  // The popup stands over everything on the page, so that a press beside its box closes it.
  popupObject->transform->SetSiblingIndex(popupObject->transform->Parent()->ChildCount() - 1);
  // As the menu's opening does, when it was built while switched off.
  menu->ForceUpdateAll();
  menu->OpenMenu();
}

/// Every row stepped past both of its ends by keys, pad and mouse, the popup opened, scrolled and
/// picked from.
void PlayGeneratedMenu(GalleryPage& page) {
  Player& player = page.player;
  page.Shot("rest");
  // Focus by keys, and every stepping row taken past both ends.
  player.Key(KeyCode::DownArrow);
  page.Shot("focus");
  player.Key(KeyCode::Return);
  for (int step = 0; step < 2; ++step) player.Key(KeyCode::DownArrow);
  for (int step = 0; step < 12; ++step) player.Key(KeyCode::RightArrow);
  page.Shot("int-at-top");
  for (int step = 0; step < 12; ++step) player.Key(KeyCode::LeftArrow);
  const auto pad = [&](PadElement element) {
    player.Pad(element);
    page.Wait(kPadPause);
  };
  // The pad's first press only makes it the controller in use.
  pad(PadElement::Up);
  pad(PadElement::Down);
  for (int step = 0; step < 4; ++step) pad(PadElement::Right);
  page.Wait(0.1f);
  page.Shot("choice-sliding");
  for (int step = 0; step < 4; ++step) pad(PadElement::Left);
  pad(PadElement::Down);
  pad(PadElement::Right);
  pad(PadElement::Down);
  pad(PadElement::Left);
  // The mouse on the arrows and the check box.
  player.Click(page.PointOf("Menu/Rows/Int/Face/Value/Up"));
  player.Click(page.PointOf("Menu/Rows/Int/Face/Value/Down"));
  player.Click(page.PointOf("Menu/Rows/Bool"));
  player.Click(page.PointOf("Toggle"));
  page.Wait(0.5f);
  page.Shot("stepped");
  // The popup: opened, scrolled to its end, and a choice picked.
  player.Click(page.PointOf("Menu/Rows/Popup"));
  page.Wait(0.5f);
  page.Shot("popup-open");
  player.Move(page.PointOf("Popup/Frame/Box/View"));
  player.Wheel(-6);
  page.Wait(0.5f);
  page.Shot("popup-scrolled");
  const Ref<PopupWidget_Popup> popup = page.Find("Popup")->GetComponent<PopupWidget_Popup>();
  const Ref<PopupWidgetOption> last = popup->Options().InUse().back();
  player.Click(page.PointOf(last->sceneObject));
  page.Wait(0.6f);
  page.Shot("popup-picked");
  // By keys: the popup opens on the current choice, and the focus walks on from there.
  player.Move({10, 10});
  const Ref<GeneratedMenu> menu = page.Find("Menu")->GetComponent<GeneratedMenu>();
  menu->FocusOn(page.Find("Menu/Rows/Popup")->GetComponent<UINavigable>());
  player.Key(KeyCode::Return);
  page.Wait(0.5f);
  player.Key(KeyCode::UpArrow);
  player.Key(KeyCode::UpArrow);
  page.Wait(0.3f);
  page.Shot("popup-by-keys");
  player.Key(KeyCode::Return);
  page.Wait(0.6f);
}

const RegisterGalleryPiece kGeneratedMenu({"generated-menu", BuildGeneratedMenu,
                                           PlayGeneratedMenu});

/// How much larger the cards in the focus window stand.
constexpr float kFocusScale = 1.12f;

/// A shelf of the game's upgrades, one card each.
void BuildScrollGrid(GalleryPage& page) {
  const Ref<SceneObject> shelf = page.Add("ScrollGridShelf", {0, 60});
  shelf->SetName("Shelf");
  const Ref<ScrollGrid> grid = shelf->GetComponent<ScrollGrid>();
  const Ref<SceneObject> card = Assets::FindTemplate("ScrollGridCard");
  int count = 0;
  for (const Ref<HeroUpgradeDefinition>& upgrade : Assets::All<HeroUpgradeDefinition>()) {
    if (upgrade->nameTerm.empty()) continue;
    const Ref<ScrollGridItem> item =
        Instantiate(card, page.Root()->transform)->GetComponent<ScrollGridItem>();
    item->sceneObject->SetName(fmt::format("Card {}", count));
    item->sortOrder = static_cast<float>(count);
    if (const Ref<Localize> name = item->GetComponentInChildren<Localize>()) {
      name->SetTerm(upgrade->nameTerm);
    }
    // As a token of the upgrade screen does: it fades with its visibility, and stands out while
    // it is in the focus window.
    const Ref<CanvasGroup> group = item->GetComponent<CanvasGroup>();
    item->VisAnim()->Subscribe({group, [group](float v) { group->SetAlpha(v); }});
    item->InFocusWindow()->Subscribe({item, [item](bool inWindow) {
                                        item->transform->SetLocalScale(
                                            Vec3(inWindow ? kFocusScale : 1.0f));
                                      }});
    grid->AddItem(item);
    if (++count == 14) break;
  }
}

/// Tabbed, dragged, thrown and switched between its layouts.
void PlayScrollGrid(GalleryPage& page) {
  Player& player = page.player;
  const Ref<ScrollGrid> grid = page.Find("Shelf")->GetComponent<ScrollGrid>();
  // The cards fade in as they take their slots.
  page.Wait(1);
  page.Shot("rest");
  grid->TabRight();
  grid->TabRight();
  page.Wait(0.1f);
  page.Shot("tabbing");
  page.Wait(1);
  const Vec2 centre = page.PointOf("Shelf");
  player.Drag(centre, centre + Vec2(-260, 0));
  page.Shot("dragged");
  page.Wait(1);
  // A throw: the last moves are quick, and the list runs on after the release.
  player.Flick(centre, centre + Vec2(500, 0));
  page.Wait(0.15f);
  page.Shot("thrown");
  page.Wait(1);
  grid->TabLeft();
  page.Find("Shelf")->GetComponent<ScrollGridSwitcher>()->DoSwitch();
  page.Wait(0.15f);
  page.Shot("switching");
  page.Wait(1);
  page.Shot("switched");
  player.Drag(centre, centre + Vec2(-400, 0));
  page.Wait(1);
  page.Find("Shelf")->GetComponent<ScrollGridSwitcher>()->DoSwitch();
}

const RegisterGalleryPiece kScrollGrid({"scroll-grid", BuildScrollGrid, PlayScrollGrid});

void BuildScrollGridPreview(GalleryPage& page) {
  page.Add("ScrollGridPreview")->SetName("Preview");
}

/// The populator's copies, in both layouts.
void PlayScrollGridPreview(GalleryPage& page) {
  page.Shot("row");
  page.Find("Preview/Shelf")->GetComponent<ScrollGridSwitcher>()->DoSwitch();
  page.Wait(1);
  page.Shot("pairs");
}

const RegisterGalleryPiece kScrollGridPreview({"scroll-grid-preview", BuildScrollGridPreview,
                                               PlayScrollGridPreview});

}  // namespace
}  // namespace lab
