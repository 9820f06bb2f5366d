/*
 * Offers the heroes who can replace the one in a loadout slot, as a scrolling list with a ribbon
 * from the slot to each entry. Opening returns the old entries to their pools, places the list
 * beside the slot's column, fills it and only then opens the menu. Pressing an entry reaches
 * `ChangeHero`, which updates the slot kept in `target` and closes the menu, or refuses a fatigued
 * hero and stays open. The ribbons are computed from the places of slot and entry, so they are
 * rebuilt after each layout or scroll.
 */
#include "game/hud/loadout/loadout_replace_popup.h"

#include <algorithm>

#include "engine/canvas/layout/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "engine/content/content.h"
#include "engine/gfx/sprite.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/layout/child_layouts.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "LOADOUT/CLEAR"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/CommandersFatigued"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitDeselect"}};
}  // namespace

namespace skerwind {

DECLARE(LoadoutReplacePopup) {
  FIELDS(activeState, verticalAdjustTransform, fatiguedHeroWarningTerm, fatiguedHeroLeftIcon,
         fatiguedHeroRightIcon, fatiuguedPopupAudio, clearAudio);
  OPERATIONS(HandleCancelButton);
}

namespace {

/// How closely the list follows the slot up and down the screen, from 0 (centred) to 1.
constexpr float kFollowSlot = 0.95f;
/// The warning's flash: the fatigued hero's colour, darkened by this much.
constexpr float kFlashDarkening = 0.4f;
constexpr Color kBlack{0, 0, 0, 1};

}  // namespace

void LoadoutReplacePopup::OnAwake(Ref<IslandUIManager> hub) {
  const std::vector<Ref<LoadoutUIListBanner>> entries =
      GetComponentsInChildren<LoadoutUIListBanner>(Inactive::Include);
  // The entries and ribbons already among the children become the pools' first instances;
  // `OnSetupRoutine` adds more when there are more heroes.
  if (!entries.empty()) banners.Init(entries);
  const std::vector<Ref<LoadoutCurve>> ribbons =
      GetComponentsInChildren<LoadoutCurve>(Inactive::Include);
  if (!ribbons.empty()) curves.Init(ribbons);
  visibility = GetComponent<IUIVisibility>();
  if (visibility) visibility->SetVisible(false, true);
  sceneObject->SetActive(false);
  // The popup has just been switched off, so searches among its children must include inactive
  // objects.
  scrollArea = scrollRect ? scrollRect : GetComponentInChildren<ScrollView>(Inactive::Include);
  if (scrollArea) scrollArea->onValueChanged.Add(this, &Self::OnScroll);
  if (const Ref<IslandGameplayManager> level = hub ? hub->gameplayManager() : nullptr) {
    cursorManager = level->cursorManager;
    notificationManager = level->notificationManager;
  }
  // The hub's manager serves only as a fallback, when the level has none.
  if (!notificationManager && hub) notificationManager = hub->notificationManager();
  changeHero = {this, &Self::ChangeHero};
  prompt = GetComponentInChildren<LoadoutListPrompt>(Inactive::Include);
}

Routine<> LoadoutReplacePopup::OnSetupRoutine(Ref<Island> island) {
  // The profile's campaign gives a first count, which the save of the island's own campaign
  // replaces where there is one.
  int heroes = Profile::campaign ? Profile::campaign->GetNumAvailableHeroes() : 0;
  if (island && island->levelNode) {
    if (const Ref<Campaign> campaign = island->levelNode->GetCampaign();
        campaign && campaign->CampaignSave())
      heroes = campaign->CampaignSave()->GetNumAvailableHeroes();
  }
  // One instance is made per frame to spread the cost. With a capacity of 4 and 7 heroes, this
  // takes three frames.
  while (curves.IsInitialized() && curves.Capacity() < heroes) {
    curves.AddInstance();
    co_yield NextFrame{};
  }
  while (banners.IsInitialized() && banners.Capacity() < heroes) {
    banners.AddInstance();
    co_yield NextFrame{};
  }
}

void LoadoutReplacePopup::OpenMenu(Ref<RectTransform> slotColumn, Ref<LoadoutUIListBanner> slot,
                                   const std::vector<Hero>& freeHeroes) {
  ReturnAll();
  // Asking again for the slot that is already open closes the popup. Asking for another slot while
  // it is open goes on below and refills the list without opening the menu again.
  if (IsOpen() && target == slot) {
    SoundWrapper::PostEvent(SoundID::uiBack);
    CloseMenu();
    return;
  }
  target = slot;
  if (slotColumn) {
    const Rect column = slotColumn->BoundsIn(nullptr);
    Vec3 at = transform->Position();
    at.x = column.XMax();
    transform->SetPosition(at);
  }
  const RectTransform* parent =
      transform->Parent() ? dynamic_cast<const RectTransform*>(&*transform->Parent()) : nullptr;
  if (verticalAdjustTransform && parent && slot) {
    const float height = parent->BoundsIn(nullptr).height;
    if (height > 0) {
      const float y = slot->transform->Position().y / height;
      Vec2 pivot = verticalAdjustTransform->Pivot();
      // A slot at 0.9 of the parent's height gives a pivot of 0.5 + 0.95 * (0.9 - 0.5) = 0.88, so
      // the list hangs mostly below a high slot and rises mostly above a low one.
      pivot.y = std::lerp(0.5f, y, kFollowSlot);
      verticalAdjustTransform->SetPivot(pivot);
    }
  }
  // Filled before the menu opens, because `Setup` posts the fatigue warning only while `IsOpen()`
  // is false. A switch to another slot thus does not post it a second time.
  Setup(slot, freeHeroes);
  if (!IsOpen()) OpenMenu();
  if (scrollArea) scrollArea->SetNormalizedPosition({0, 1});
  ForceChildLayoutUpdates(*transform);
  // The list has scrolled to its top, maybe without a change of place to tell: the ribbons of
  // entries below what it shows fade now, not at the first scroll by hand.
  OnScroll();
}

void LoadoutReplacePopup::Setup(const Ref<LoadoutUIListBanner>& slot,
                                const std::vector<Hero>& freeHeroes) {
  // The entry without a hero clears the slot, so it is left out when the slot is already empty.
  if (!slot->IsEmpty()) AddEntry(slot, nullptr);
  bool anyFatigued = false;
  for (const Hero& hero : freeHeroes) {
    AddEntry(slot, hero);
    anyFatigued = anyFatigued || (hero && !hero->AvailableThisTurn());
  }
  // Under the last entry, whatever the list's length, and saying what a press does to the slot.
  if (prompt) {
    prompt->transform->SetSiblingIndex(prompt->transform->Parent()->ChildCount());
    prompt->Setup(slot->heroDef());
  }
  if (!IsOpen() && anyFatigued && notificationManager) {
    currentNotification = notificationManager->PostMessage(
        fatiguedHeroWarningTerm, IslandUINotification::Priority::Tutorial, fatiguedHeroLeftIcon,
        fatiguedHeroRightIcon, true, 0);
    SoundWrapper::PostEvent(fatiuguedPopupAudio);
  }
  // The ribbons read the connectors' positions, so the layout must be settled before they are
  // rebuilt.
  ForceChildLayoutUpdates(*transform);
  RebuildCurves();
}

void LoadoutReplacePopup::AddEntry(const Ref<LoadoutUIListBanner>& slot, const Hero& hero) {
  if (!banners.IsInitialized()) return;
  const Ref<LoadoutUIListBanner> entry = banners.GetInstance();
  // Set before `Setup`, so that the term is in place when the entry is filled.
  entry->emptySlotTerm = "LOADOUT/CLEAR";
  entry->Setup(hero, changeHero, {}, {});
  // A pooled entry may still stand where its last use left it. Moving each one to the end makes
  // the list follow the order in which entries are added.
  entry->transform->SetSiblingIndex(entry->transform->Parent()->ChildCount());
  if (curves.IsInitialized()) curves.GetInstance()->Setup(slot, entry);
}

void LoadoutReplacePopup::RebuildCurves() {
  for (const Ref<LoadoutCurve>& curve : curves.InUse())
    if (curve) curve->SetDirty();
}

void LoadoutReplacePopup::ReturnAll() {
  if (banners.IsInitialized()) banners.ReturnAll();
  if (curves.IsInitialized()) curves.ReturnAll();
}

void LoadoutReplacePopup::OpenMenu() {
  UIMenu::OpenMenu();
  // The cast picks the same base as the one in `CloseMenu`, so the manager is given the same
  // pointer to add and to remove.
  if (cursorManager) cursorManager->Add(static_cast<CursorManager::IPointerCursor*>(this));
}

void LoadoutReplacePopup::CloseMenu() {
  // Entries and ribbons are not returned here; they stay in use until the next opening or the wipe
  // of the island.
  target = nullptr;
  if (cursorManager) cursorManager->Remove(static_cast<CursorManager::IPointerCursor*>(this));
  if (currentNotification) currentNotification->Close();
  currentNotification = nullptr;
  UIMenu::CloseMenu();
}

void LoadoutReplacePopup::OnGainedFocus() {
  UIMenu::OnGainedFocus();
  // Visibility follows focus, not `IsOpen()`: the popup is hidden while it lacks focus, even if it
  // is still open.
  if (visibility) visibility->SetVisible(true);
  if (activeState) activeState->SetActive(true);
}

void LoadoutReplacePopup::OnLostFocus() {
  UIMenu::OnLostFocus();
  if (visibility) visibility->SetVisible(false);
  if (activeState) activeState->SetActive(false);
}

Ref<IUINavigable> LoadoutReplacePopup::GetDefaultNavigable() { return GetFirstNavigable(); }

void LoadoutReplacePopup::ChangeHero(Ref<LoadoutUIListBanner> entry) {
  const Hero hero = entry->heroDef();
  // A null hero stands for clearing the slot and is never refused for fatigue.
  if (!hero || hero->AvailableThisTurn()) {
    // Choosing what the slot already holds changes nothing and only closes the popup with the back
    // sound.
    if (target && target->heroDef() == hero) {
      SoundWrapper::PostEvent(SoundID::uiBack);
    } else if (target) {
      target->UpdateHero(hero);
      if (hero) {
        SoundWrapper::PostEvent(entry->SelectAudio());
        SoundWrapper::PostEvent(entry->VoiceAudio());
      } else {
        SoundWrapper::PostEvent(clearAudio);
      }
    }
    // Comes after the update, since closing clears `target`.
    CloseMenu();
    return;
  }
  if (currentNotification)
    currentNotification->Flash(Lerp(hero->GetColor(), kBlack, kFlashDarkening));
  SoundWrapper::PostEvent(SoundID::uiError);
}

void LoadoutReplacePopup::HandleCancelButton() {
  // `OnButtonUp` leads here too; the test keeps a release from sounding when the popup is already
  // closed.
  if (!IsOpen()) return;
  CloseMenu();
  SoundWrapper::PostEvent(SoundID::uiBack);
}

void LoadoutReplacePopup::OnScroll() {
  // What the list shows: its scroll area, which is shorter than the popup that holds it.
  const Ref<RectTransform> shown =
      scrollArea ? scrollArea->GetComponent<RectTransform>() : GetComponent<RectTransform>();
  if (!shown) return;
  const Rect view = shown->BoundsIn(nullptr);
  for (const Ref<LoadoutCurve>& curve : curves.InUse()) {
    if (!curve) continue;
    // The ribbon's end moves with its entry, so its points are placed anew before the fade is
    // worked out.
    curve->SetDirty();
    curve->UpdateAlpha(view);
  }
}

void LoadoutReplacePopup::OnButtonUp(PointerButton, Vec2) { HandleCancelButton(); }

void LoadoutReplacePopup::OnWipe(Ref<Island>) { ReturnAll(); }

}  // namespace skerwind
