// The walk's stretches through a new campaign and the save slots.

#include "engine/canvas/canvas_group.h"
#include "engine/core/scene.h"
#include "engine/input/input_event.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/screen/campaign_map_options.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/generation/hero_customizer.h"
#include "game/menus/newgame/new_game_hero_selector.h"
#include "game/menus/newgame/new_game_options_popup.h"
#include "game/menus/newgame/upgrade_carousel.h"
#include "game/menus/pause/pause_menu.h"
#include "game/menus/saveslots/save_game_management_menu.h"
#include "game/menus/title/main_menu.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/uikit/menus/modal_overlay.h"
#include "game/uikit/widgets/bool_widget.h"
#include "game/uikit/widgets/multi_select_widget.h"
#include "lab/menu_walk.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

bool InLevel() {
  const Ref<Stack> stack = Stack::Instance();
  return stack && stack->stateLevel && stack->stateLevel->sceneObject->IsActiveInHierarchy();
}

bool OnTop(const Ref<UIMenu>& menu) { return menu && MenuWalk::TopMenu() == menu; }

/// An element pressed by the walk's hands: clicked, tapped, or with the pad focused and pressed.
void PressElement(MenuWalk& walk, const Ref<SceneObject>& element) {
  const Vec2 at = walk.PointOf(element);
  if (walk.options.device == "desktop") {
    walk.hands.Click(at);
  } else {
    walk.hands.Tap(at);
  }
  walk.Wait(0.4f);
}

/// The campaign's map, open and taking input.
Ref<CampaignMapUI> OpenMap() {
  const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
  return map && map->IsOpen() && !map->BlockingInput() ? map : Ref<CampaignMapUI>();
}

/// A campaign that has been played goes on from its map: the walk opens the map's options and
/// leaves for the main menu from there.
void LeaveTheMap(MenuWalk& walk, std::string_view screen) {
  walk.Wait(1);
  walk.Screen(screen);
  if (walk.options.pad) {
    walk.hands.Pad(PadElement::Start);
  } else {
    walk.hands.Key(KeyCode::Escape);
  }
  walk.Until("the map's options", [] {
    const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
    return map && OnTop(map->optionsMenu);
  });
  walk.Wait(0.6f);
  walk.Screen(std::string(screen) + "-options");
  walk.Press("UI/CAMPAIGN/EXIT_MAIN");
  walk.Until("the main menu", MainMenuOnTop, 120);
  walk.Wait(0.5f);
}

/// Into the level the new campaign begins on, then back to the main menu from its pause menu,
/// as the first level offers nothing else. A campaign continued from its slot opens on its map.
void PlayAndLeave(MenuWalk& walk, std::string_view screen) {
  walk.Until("the campaign's first level or its map", [] { return InLevel() || OpenMap(); }, 240);
  if (!InLevel()) return LeaveTheMap(walk, std::string(screen) + "-map");
  walk.Until(
      "the pause menu's island", [] { return FindFirst<PauseMenu>(Inactive::Include) != nullptr; },
      60);
  // A new campaign is first written when a level is done. The walk writes it as that end would,
  // so that the slots have a save to show without a whole battle played first.
  if (Profile::campaign && Profile::activeCampaignMeta) Profile::SaveCampaign(false);
  walk.Wait(3);
  walk.Screen(screen);
  if (walk.options.pad) {
    walk.hands.Pad(PadElement::Start);
  } else {
    walk.hands.Key(KeyCode::Escape);
  }
  walk.Until("the pause menu", [] { return OnTop(FindFirst<PauseMenu>(Inactive::Include)); });
  walk.Wait(0.6f);
  walk.Screen(std::string(screen) + "-paused");
  walk.Press("UI/CAMPAIGN/EXIT_MAIN");
  walk.Until("the main menu", MainMenuOnTop, 120);
  walk.Wait(0.5f);
}

/// The draw calls that the new-game panel may take.
constexpr int kMostPanelDrawCalls = 100;

/// The seed that the walk types, "0x2A", as the campaign holds it.
constexpr int kTypedSeedValue = 42;

/// The difficulty row's arrows by pointer or finger: a step that the range allows, and back.
void StepTheDifficulty(MenuWalk& walk, const NewGameOptionsPopup& popup) {
  const Ref<MultiSelectWidget> row = popup.DifficultySetting();
  if (!row) Fail("the new-game panel has no difficulty row");
  const Difficulty before = popup.GetDifficulty();
  const bool lowest = row->GetValue() <= row->min;
  const auto arrow = [&](bool up) {
    return row->transform->Find(up ? "Face/Value/Up" : "Face/Value/Down")->sceneObject;
  };
  PressElement(walk, arrow(lowest));
  if (popup.GetDifficulty() == before) Fail("the difficulty's arrow changed nothing");
  walk.Screen("new-game-difficulty");
  PressElement(walk, arrow(!lowest));
  if (popup.GetDifficulty() != before) Fail("the difficulty did not step back");
}

/// With no saves, play opens the new campaign's panel. The walk changes the settings, re-rolls
/// both heroes, steps their trait and item, swaps an item between the cards, and begins.
void WalkNewGame(MenuWalk& walk) {
  walk.Press("UI/MAIN_MENU/PLAY");
  const Ref<NewGameOptionsPopup> popup = NewGameOptionsPopup::instance;
  walk.Until("the new-game panel", [&] { return OnTop(popup); });
  walk.Wait(0.6f);
  if (const int calls = walk.Screen("new-game"); calls > kMostPanelDrawCalls)
    Fail("the new-game panel took {} draw calls, more than {}", calls, kMostPanelDrawCalls);
  const std::vector<Ref<NewGameHeroSelector>>& cards = popup->HeroSelectors();
  if (walk.options.pad) {
    // Onto the difficulty and a step up, into each card and its carousels, and back.
    walk.hands.Pad(PadElement::Up);
    walk.hands.Pad(PadElement::Right);
    for (const PadElement tab : {PadElement::LeftShoulder, PadElement::RightShoulder}) {
      walk.hands.Pad(tab);
      walk.Wait(0.6f);
      walk.hands.Pad(PadElement::Right);
      walk.hands.Pad(PadElement::Down);
      walk.hands.Pad(PadElement::Right);
      walk.hands.Pad(PadElement::Down);
      walk.hands.Pad(PadElement::Right);
      walk.Wait(1);
      if (tab == PadElement::LeftShoulder) walk.Screen("new-game-card");
      walk.hands.Pad(tab == PadElement::LeftShoulder ? PadElement::RightShoulder
                                                     : PadElement::LeftShoulder);
      walk.Wait(0.4f);
    }
  } else {
    for (const Ref<NewGameHeroSelector>& card : cards) {
      PressElement(walk, card->heroCustomizer->sceneObject->transform->Find("Next")->sceneObject);
      PressElement(walk, card->traitCarousel->nextArrow->sceneObject);
      PressElement(walk, card->itemCarousel->nextArrow->sceneObject);
    }
    for (const Ref<BoolWidget>& row : popup->GetComponentsInChildren<BoolWidget>())
      PressElement(walk, row->sceneObject);
    StepTheDifficulty(walk, *popup);
    walk.Wait(1);
  }
  walk.Screen("new-game-chosen");
  if (walk.options.pad) {
    // A pad types nothing: its begin draws the seed.
    walk.Press("UI/SAVE_LOAD/BEGIN");
  } else {
    walk.Press("NEW_GAME/SEED");
    walk.hands.Type("0x2A");
    walk.Wait(0.3f);
    walk.Screen("new-game-seed");
    walk.hands.Key(KeyCode::Return);
    walk.Until("the campaign of the typed seed", [] { return InLevel() || OpenMap(); }, 240);
    if (!Profile::campaign || Profile::campaign->seed != kTypedSeedValue)
      Fail("the seed \"0x2A\" began the campaign of seed {}, not {}",
           Profile::campaign ? Profile::campaign->seed : -1, kTypedSeedValue);
  }
  PlayAndLeave(walk, "new-game-level");
}

/// With a save, play opens the slots: the walk reads the slot, asks to delete it and thinks
/// better of it, continues it, and comes back to delete it for good.
void WalkSaveSlots(MenuWalk& walk) {
  walk.Press("UI/MAIN_MENU/PLAY");
  const Ref<SaveGameManagementMenu> menu = SaveGameManagementMenu::instance;
  walk.Until("the save slots", [&] { return OnTop(menu); });
  walk.Wait(0.6f);
  Ref<SaveGameWidget> slot;
  const auto askToDelete = [&] {
    // The newest save stands first; each opening lays the list out anew.
    slot = menu->Widgets().at(0);
    if (walk.options.pad) {
      for (int press = 0; !slot->Clickable()->Navigable()->HasFocus(); ++press) {
        if (press > 8) Fail("the pad's focus never reached the save");
        walk.hands.Pad(PadElement::Up);
      }
      walk.Wait(0.4f);
      walk.Screen("save-slots");
      walk.hands.Pad(PadElement::North);
    } else if (walk.options.device == "desktop") {
      walk.hands.Move(walk.PointOf(slot->sceneObject));
      walk.Wait(0.4f);
      walk.Screen("save-slots");
      PressElement(walk, slot->deleteIcon);
    } else {
      PressElement(walk, slot->sceneObject);  // The first tap selects.
      walk.Wait(0.4f);
      walk.Screen("save-slots");
      PressElement(walk, slot->touchDeleteButton->sceneObject);
    }
    walk.Until("the delete question", [] { return OnTop(MenuWalk::TopMenu().As<ModalOverlay>()); });
    walk.Wait(0.5f);
  };
  askToDelete();
  walk.Screen("delete-save");
  walk.Press("UI/COMMON/CANCEL");
  walk.Until("the slots again", [&] { return OnTop(menu); });
  if (walk.options.pad) {
    walk.hands.Pad(PadElement::South);
  } else {
    PressElement(walk, slot->sceneObject);
    // A finger's first tap only selected it.
    if (walk.options.device != "desktop" && !InLevel() && !OpenMap())
      PressElement(walk, slot->sceneObject);
  }
  PlayAndLeave(walk, "continued-level");
  walk.Press("UI/MAIN_MENU/PLAY");
  walk.Until("the save slots", [&] { return OnTop(menu); });
  askToDelete();
  walk.Press("UI/SAVE_LOAD/DELETE_SAVE/PROMPT");
  walk.Until("the emptied slot", [&] { return !menu->Widgets().at(0)->CampaignMeta(); });
  walk.Wait(0.5f);
  walk.Screen("save-slots-empty");
  walk.Back();
}

const RegisterMenuStretch kNewGame({20, "new game", WalkNewGame});
const RegisterMenuStretch kSaveSlots({30, "save slots", WalkSaveSlots});

}  // namespace
}  // namespace lab
