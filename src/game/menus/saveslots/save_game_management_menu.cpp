/*
 * Lists the save slots, loads or deletes them, leads to a new game, and separately shows the seed
 * of the campaign in play. UpdateWidgets fills pooled widgets from Profile::meta and sorts them; a
 * press on a widget goes back to the menu's HandleLoadButton, which loads a filled slot or opens
 * the new game options for an empty one. The menu owns the single selection, and a widget answers
 * being selected by expanding its details. Deletion passes through a question, then blanks the
 * widget at once while a routine waits for the result. SeedDisplay shares nothing with the list
 * and follows the campaign manager's events.
 */
#include "game/menus/saveslots/save_game_management_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/serial/date_time.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_action_listener.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"
#include "game/input/menus/ui_pointer_receiver.h"
#include "game/menus/newgame/new_game_options_popup.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/graphics/color_modifiers.h"
#include "game/uikit/layout/child_layouts.h"
#include "game/uikit/menus/modal_overlay.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/SAVE_LOAD/JUST_NOW"},
    {engine::RequireContent::Kind::Text, "UI/SAVE_LOAD/MINUTES_AGO"},
    {engine::RequireContent::Kind::Text, "UI/SAVE_LOAD/HOURS_AGO"},
    {engine::RequireContent::Kind::Text, "UI/SAVE_LOAD/DAYS_AGO"},
    {engine::RequireContent::Kind::Text, "UI/SAVE_LOAD/SLOT_DISPLAY_NAME"},
    {engine::RequireContent::Kind::Text, "UI/SAVE_LOAD/DELETE_SAVE/TITLE"},
    {engine::RequireContent::Kind::Text, "UI/SAVE_LOAD/DELETE_SAVE/MESSAGE"},
    {engine::RequireContent::Kind::Text, "UI/SAVE_LOAD/DELETE_SAVE/PROMPT"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/LoadSelect"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/NewGame"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/DeleteSaveSelect"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/DeleteSave"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/DeleteSaveBack"}};
}  // namespace

namespace skerwind {

DECLARE(SaveGameManagementMenu) {
  FIELDS(titleLoc, gamepadPrompt);
  OPERATIONS(HandleClickOff);
}

DECLARE(SaveGameWidget) {
  FIELDS(emptyContent, loadableContent, touchDeleteButton, checkmark, detailsMargin,
         emptyColorModifier, slotIdText, timeSinceText, playTimeParams, difficultyText,
         percentComplete, progressDivider, deleteIcon, deleteActionListener);
  OPERATIONS(HandleGenericButton, HandleDeleteButton);
}

DECLARE(SeedDisplay) { FIELDS(seedValueText); }

namespace {

// One tick is 100 nanoseconds, the unit in which DateTime differences are counted below.
constexpr int64_t kTicksPerSecond = 10'000'000;
/// How far the details slide, and the delete button with them, as a slot expands.
constexpr float kDetailsTravel = 55;
constexpr float kDeleteTravel = 10;

bool JoystickInUse() { return InputHelpers::ControllerTypeIs(ControllerType::Joystick); }

}  // namespace

// ---- SaveGameManagementMenu ----

void SaveGameManagementMenu::Open() {
  // Does nothing until OnGameAwake has set the instance.
  if (instance) instance->OpenMenu();
}

void SaveGameManagementMenu::OnGameAwake() {
  instance = this;
  sceneObject->SetActive(false);
  const std::vector<Ref<SaveGameWidget>> widgets =
      GetComponentsInChildren<SaveGameWidget>(Inactive::Include);
  // If no widgets are found, the pool is left uninitialized, which UpdateWidgets checks before
  // touching it.
  if (!widgets.empty()) {
    saveGameWidgets.Init(widgets);
    saveGameWidgets.ExpandTo(kSlotWidgets);
  }
  visibility = GetComponent<IUIVisibility>();
  if (visibility) visibility->SetVisible(false, true);
  if (gamepadPrompt) {
    gamepadPromptVisibility = gamepadPrompt->GetComponent<IUIVisibility>();
    promptImage = gamepadPrompt->GetComponentInChildren<CanvasImage>(Inactive::Include);
  }
  RefreshPromptIcon();
  // Covers a switch to the joystick while a navigable is already focused. Without one there is
  // nothing to refresh, as OnFocusedNavigableChanged fetches the icon when it next shows the
  // prompt.
  InputHelpers::onControllerTypeChanged.Add(this, [this](ControllerType type) {
    if (type == ControllerType::Joystick && GetCurrentNavigable()) RefreshPromptIcon();
  });
  onFocusedNavigableChanged.Add(this, &Self::OnFocusedNavigableChanged);
  if (gamepadPromptVisibility) gamepadPromptVisibility->SetVisible(false, false);
}

void SaveGameManagementMenu::RefreshPromptIcon() {
  const Ref<UIManager> manager = UIManager::Instance();
  if (promptImage && manager)
    promptImage->SetSprite(manager->GetActionIcon(EUIPadAction::Tertiary));
}

// The prompt shows only for a focused widget that holds a save, and only with a joystick. Anything
// else, a null navigable included, hides it.
void SaveGameManagementMenu::OnFocusedNavigableChanged(Ref<IUINavigable> navigable) {
  const Ref<Transform> at = navigable ? navigable->GetTransform() : nullptr;
  const Ref<SaveGameWidget> widget = at ? at->GetComponent<SaveGameWidget>() : nullptr;
  const bool show = widget && widget->CampaignMeta() && JoystickInUse();
  if (gamepadPromptVisibility) gamepadPromptVisibility->SetVisible(show, false);
  if (show) RefreshPromptIcon();
}

bool SaveGameManagementMenu::PromptShown() const {
  return gamepadPromptVisibility && gamepadPromptVisibility->IsVisible();
}

void SaveGameManagementMenu::OpenMenu() {
  // Arms HandleLoadButton again; the flag is not reset anywhere else here, so after a load has
  // begun the list accepts another only once it has been reopened.
  loading = false;
  // The list stays open beneath a load, and goes with the menus.
  if (!std::exchange(followsMenus, true)) {
    // Subscribed on the first opening alone, or each further opening would add one more handler.
    if (const Ref<Stack> stack = Stack::Instance(); stack && stack->stateMeta)
      stack->stateMeta->OnDeactivate.Add(this, [this] {
        // The state can also end while the list is already closed, and CloseMenu should not run a
        // second time then.
        if (IsOpen()) CloseMenu();
      });
  }
  sceneObject->SetActive(true);
  if (visibility) visibility->SetVisible(true, false);
  if (gamepadPromptVisibility) gamepadPromptVisibility->SetVisible(false, true);
  UIMenu::OpenMenu();
  // Comes last, when the object is active and the base menu has opened, so that the layout is
  // computed from the final contents.
  ForceChildLayoutUpdates(*transform, Inactive::Include);
}

void SaveGameManagementMenu::CloseMenu() {
  UIMenu::CloseMenu();
  if (visibility) visibility->SetVisible(false, false);
  if (gamepadPromptVisibility) gamepadPromptVisibility->SetVisible(false, false);
  selected(nullptr);
}

// The old choice is released before the new one is raised, so two slots are not expanded by choice
// at once. Each change reaches the widget through onSelectedChanged; nullptr just clears the
// selection.
void SaveGameManagementMenu::selected(Ref<UIClickable> value) {
  if (_selected) _selected->SetSelected(false);
  if (value) value->SetSelected(true);
  _selected = value;
}

void SaveGameManagementMenu::UpdateWidgets() {
  if (!saveGameWidgets.IsInitialized()) return;
  // Widgets go back to the pool before the profile is checked, so a missing profile gives an empty
  // list and not a stale one.
  saveGameWidgets.ReturnAll();
  if (!Profile::meta) return;
  for (const Shared<CampaignSaveMeta>& slot : Profile::meta->campaigns)
    saveGameWidgets.GetInstance()->Setup(this, slot);
  // Taken by reference, so the sort reorders the pool's own list. Example: slots saved at 10:00,
  // empty, and 12:00 come out as 12:00, 10:00, empty. Slots that compare equal keep their order.
  std::vector<Ref<SaveGameWidget>>& inUse = saveGameWidgets.InUse();
  std::ranges::stable_sort(inUse, [](const Ref<SaveGameWidget>& a, const Ref<SaveGameWidget>& b) {
    return a->CompareTo(*b) < 0;
  });
  // Sorting the vector does not move anything on screen; the sibling index carries the order over
  // to the hierarchy.
  for (int i = 0; i < static_cast<int>(inUse.size()); ++i) inUse[i]->transform->SetSiblingIndex(i);
}

// Deleting need not move the focus, so the prompt is hidden here instead of waiting for
// OnFocusedNavigableChanged.
void SaveGameManagementMenu::OnSaveDeleted() {
  selected(nullptr);
  if (gamepadPromptVisibility) gamepadPromptVisibility->SetVisible(false, false);
}

void SaveGameManagementMenu::HandleLoadButton(Shared<CampaignSaveMeta> slot) {
  if (slot) {
    // One load for each opening of the list: a double click must not begin a second.
    if (std::exchange(loading, true)) return;
    SoundWrapper::PostEvent(loadAudio);
    MetaMenuHelpers::LoadGame(slot);
    return;
  }
  // An empty slot arrives as null and means a new game. The loading flag is left alone, so the
  // popup can be opened repeatedly.
  SoundWrapper::PostEvent(newGameAudio);
  NewGameOptionsPopup::OpenMenu(nullptr);
}

// The first click outside collapses the selected slot; with nothing selected the click counts as
// going back.
void SaveGameManagementMenu::HandleClickOff() {
  if (_selected) {
    selected(nullptr);
    return;
  }
  HandleBackButton();
}

// ---- SaveGameWidget ----

SaveGameWidget::TimeSince SaveGameWidget::GetDisplayTimeSince(const DateTime& savedTime,
                                                              const DateTime& now) {
  // UTC from UTC: the local clock would gain or lose an hour across a change to summer time.
  const int64_t ticks = now.Ticks() - savedTime.Ticks();
  const double seconds = static_cast<double>(ticks) / kTicksPerSecond;
  const auto whole = [](double value) {
    return static_cast<int>(std::floor(static_cast<float>(value)));
  };
  const double minutes = seconds / 60;
  const double hours = minutes / 60;
  // A save time later than now gives negative minutes and also ends up here. The limits let each
  // unit run to twice the next one: 119.5 minutes reads as 119 minutes, 120 as 2 hours, 47.5 hours
  // as 47 hours, and 48 as 2 days.
  if (minutes < 2) return {"UI/SAVE_LOAD/JUST_NOW", 0};
  if (minutes < 120) return {"UI/SAVE_LOAD/MINUTES_AGO", whole(minutes)};
  if (hours < 48) return {"UI/SAVE_LOAD/HOURS_AGO", whole(hours)};
  return {"UI/SAVE_LOAD/DAYS_AGO", whole(hours / 24)};
}

std::string SaveGameWidget::FormatPlayTime(int seconds) {
  // Every whole hour counts, so that a day's play does not wrap back to nought.
  const int total = std::max(0, seconds);
  // Hours are not wrapped and minutes are padded to two digits: 93784 seconds give 26:03. A
  // negative time was raised to 0 and gives 0:00.
  return fmt::format("{}:{:02}", total / 3600, total / 60 % 60);
}

void SaveGameWidget::Initialize() {
  // Setup calls this each time a widget is filled or blanked; wiring it twice would attach every
  // handler twice.
  if (std::exchange(initialized, true)) return;
  if (slotIdText) slotIdLoc = slotIdText->GetComponent<Localize>();
  if (deleteIcon) {
    deleteVis = deleteIcon->GetComponent<IUIVisibility>();
    if (deleteVis) deleteVis->SetVisible(false, true);
  }
  if (deleteActionListener) deleteActionListener->SetEnabled(false);
  if (slotIdText && !slotIdText->GetComponent<CanvasGroup>())
    slotIdText->sceneObject->AddComponent<CanvasGroup>();
  // The resting position must be read before the expanded state exists, because WriteExpanded
  // moves the button relative to it.
  if (touchDeleteButton) deletePos = touchDeleteButton->transform->LocalPosition().x;
  if (checkmark) checkmarkRect = checkmark->transform.As<RectTransform>();
  expanded = AnimatedState::Create("expanded", stateRoot, {.active = false, .exclusive = false});
  expanded->anim->Subscribe({this, &Self::WriteExpanded});
  if (touchDeleteButton) expanded->Subscribe(touchDeleteButton);
  clickable = GetComponent<UIClickable>();
  if (clickable) {
    clickable->onStateChanged.Add(this, &Self::OnStateChanged);
    // The selection itself is kept by the menu; this handler only turns it into the animation that
    // drives WriteExpanded.
    clickable->onSelectedChanged.Add(this, [this](bool on) { expanded->SetActive(on); });
  }
}

// Each value is worked out from its resting place and not from the last frame, so repeated writes
// do not drift. At a = 0.5 the button stands 5 to the right of deletePos, the details at 27.5, the
// checkmark at half alpha with its pivot x at 0.6.
void SaveGameWidget::WriteExpanded(float a) {
  if (touchDeleteButton) {
    const Ref<Transform> button = touchDeleteButton->transform;
    Vec3 local = button->LocalPosition();
    local.x = deletePos + kDeleteTravel * a;
    button->SetLocalPosition(local);
  }
  if (detailsMargin) detailsMargin->SetLocalPosition({kDetailsTravel * a, 0, 0});
  if (checkmark) checkmark->SetAlpha(a);
  if (checkmarkRect) checkmarkRect->SetPivot({Lerp(0.7f, 0.5f, a), checkmarkRect->Pivot().y});
  // The list around the slot lays itself out again as the slot grows or shrinks.
  if (ownerMenu) {
    for (const Ref<Transform>& child : ownerMenu->transform->Children())
      if (const Ref<RectTransform> rect = child.As<RectTransform>()) Layout::MarkDirty(*rect);
  }
}

void SaveGameWidget::OnStateChanged(UIInteractable::State state) {
  // Both ways to delete need a save. The icon serves a hovering or pressing pointer that is not a
  // touch, and the action listener serves the focused slot, so other slots do not answer the
  // delete action.
  const bool filled = static_cast<bool>(campaignMeta);
  if (deleteVis)
    deleteVis->SetVisible((state == UIInteractable::State::Hover ||
                           state == UIInteractable::State::PointerButtonDown) &&
                              filled && !UIPointerReceiver::IsTouch(),
                          false);
  if (deleteActionListener)
    deleteActionListener->SetEnabled(state == UIInteractable::State::Focus && filled);
  // Moving focus onto a slot collapses whichever one was expanded by touch.
  if (state == UIInteractable::State::Focus && ownerMenu) ownerMenu->selected(nullptr);
}

// Passing a null meta turns the widget into an empty slot. The old texts are not cleared then;
// loadableContent is merely faded to 0 and emptyContent to 1.
void SaveGameWidget::Setup(Ref<SaveGameManagementMenu> owner, Shared<CampaignSaveMeta> meta) {
  Initialize();
  campaignMeta = std::move(meta);
  ownerMenu = owner;
  const float loadable = campaignMeta ? 1.0f : 0.0f;
  if (loadableContent) loadableContent->SetAlpha(loadable);
  if (emptyContent) emptyContent->SetAlpha(1 - loadable);
  if (emptyColorModifier) emptyColorModifier->alpha(1 - loadable);
  if (campaignMeta) UpdateDisplay();
}

// Requires a non-null campaignMeta, which Setup checks before calling.
void SaveGameWidget::UpdateDisplay() {
  const CampaignSaveMeta& meta = *campaignMeta;
  if (slotIdText) {
    const bool byNumber = meta.GetDisplayName().empty();
    if (slotIdLoc) {
      // The localizer sits on the same object as the text, so it is switched off before a display
      // name is written directly. A save without a name is shown by its campaign number.
      slotIdLoc->SetEnabled(byNumber);
      if (byNumber) {
        slotIdLoc->SetParameter("NUM", std::to_string(meta.campaignNumber));
        slotIdLoc->SetTerm("UI/SAVE_LOAD/SLOT_DISPLAY_NAME");
      }
    }
    if (!byNumber) slotIdText->SetText(meta.GetDisplayName());
  }
  // Play time and progress both follow this choice, so the slot describes the state that a load
  // would return to.
  const bool checkpoint = meta.LoadToCheckpoint();
  if (playTimeParams)
    playTimeParams->SetParameter(
        "TIME", FormatPlayTime(checkpoint ? meta.checkpointPlayTime : meta.playTime));
  if (timeSinceText) {
    const TimeSince since = GetDisplayTimeSince(meta.savedTime, DateTime::UtcNow());
    timeSinceText->SetParameter("TIME", std::to_string(since.number));
    timeSinceText->SetTerm(since.term);
  }
  if (difficultyText) difficultyText->SetTerm(DifficultyLocTerm(meta.prefs.difficulty));
  const float fraction = checkpoint ? meta.checkpointFraction : meta.campaignFraction;
  // A fraction of 0 hides the number and the divider together. The test precedes rounding, so
  // 0.004 still shows, as 0 percent, while 0.426 shows as 43.
  const bool shown = fraction > 0;
  if (percentComplete) {
    percentComplete->sceneObject->SetActive(shown);
    if (shown)
      percentComplete->SetText(
          IntStringCache::Percent().Get(static_cast<int>(std::nearbyint(fraction * 100))));
  }
  if (progressDivider) progressDivider->SetActive(shown);
  // Runs after the last text and visibility change, since each of them can alter the sizes being
  // laid out.
  ForceChildLayoutUpdates(*transform);
}

// Negative puts this widget first. Filled slots come before empty ones, and two empty ones compare
// equal, which gives the sort in UpdateWidgets a consistent order.
int SaveGameWidget::CompareTo(const SaveGameWidget& other) const {
  if (!campaignMeta || !other.campaignMeta) {
    if (campaignMeta) return -1;
    if (other.campaignMeta) return 1;
    return 0;
  }
  // The newest save first.
  if (campaignMeta->savedTime == other.campaignMeta->savedTime) return 0;
  return campaignMeta->savedTime > other.campaignMeta->savedTime ? -1 : 1;
}

void SaveGameWidget::HandleGenericButton() {
  if (!ownerMenu) return;
  // With touch, the first tap on a filled slot only selects and so expands it; the second finds it
  // selected and loads. An empty slot skips this step and goes straight to the new game options.
  if (campaignMeta && ownerMenu->selected() != clickable &&
      InputHelpers::ControllerTypeIs(ControllerType::Mouse) && UIPointerReceiver::IsTouch()) {
    ownerMenu->selected(clickable);
    SoundWrapper::PostEvent(SoundID::UiButtonClick());
    return;
  }
  ownerMenu->HandleLoadButton(campaignMeta);
  ownerMenu->selected(nullptr);
}

// Only prepares the question. The save is still there until the confirm button's callback runs
// DeleteSave.
void SaveGameWidget::HandleDeleteButton() {
  if (!campaignMeta) return;
  const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
  if (!dialog) return;
  dialog->Initialize("UI/SAVE_LOAD/DELETE_SAVE/TITLE", "UI/SAVE_LOAD/DELETE_SAVE/MESSAGE", false)
      .SetOpenAudio(deletePopupAudio);
  if (const Ref<ButtonWidget> cancel = dialog->AddCancelButton())
    cancel->SetSuccessAudio(cancelDeleteAudio);
  if (const Ref<ButtonWidget> confirm =
          dialog->AddButton("UI/SAVE_LOAD/DELETE_SAVE/PROMPT", {this, [this] {
                                                                  DeleteSave();
                                                                  return true;
                                                                }}))
    confirm->SetSuccessAudio(confirmDeleteAudio);
}

void SaveGameWidget::DeleteSave() {
  // Checked again because time has passed since the question was opened, and the widget may have
  // been set up anew.
  if (!campaignMeta || !Profile::meta) return;
  // DeleteSaveSlot runs here, while the argument is built, so it must come before Setup drops
  // campaignMeta. The routine merely waits for the outcome.
  StartRoutine(DeleteSaveRoutine(Profile::meta->DeleteSaveSlot(campaignMeta)));
  if (deleteActionListener) deleteActionListener->SetEnabled(false);
  // The slot turns empty without waiting for the result, and keeps its place in the list until
  // UpdateWidgets sorts again.
  Setup(ownerMenu, nullptr);
  if (ownerMenu) ownerMenu->OnSaveDeleted();
}

// The pointer is taken by value, so the coroutine holds a share of the callback across the frames
// it waits. A null callback ends it at once.
Routine<> SaveGameWidget::DeleteSaveRoutine(std::shared_ptr<SaveCallback> callback) {
  if (!callback) co_return;
  while (callback->State() == CallbackState::Active) co_yield NextFrame{};
  if (callback->State() != CallbackState::Complete) Log::Error("delete save failed");
}

// ---- SeedDisplay ----

std::string SeedDisplay::Format(int seed) {
  // The cast makes a negative seed print as its 32-bit pattern without a minus sign: -1 gives
  // [0xFFFFFFFF] and 255 gives [0x000000FF].
  return fmt::format("[0x{:08X}]", static_cast<uint32_t>(seed));
}

void SeedDisplay::OnGameAwake() {
  CampaignManager::onNewCampaign.Add(this, &Self::UpdateDisplay);
  CampaignManager::onExitCampaign.Add(this, &Self::WipeDisplay);
  visibility = GetComponentInChildren<IUIVisibility>(Inactive::Include);
  // Until this is set OnEnable returns early, as visibility has not been looked up yet.
  setUp = true;
  Show(false, true);
  // A label set up in a scene that loads after the campaign began has missed its start.
  if (const Ref<CampaignManager> manager = CampaignManager::Instance())
    if (const Ref<Campaign> campaign = manager->GetCampaign()) UpdateDisplay(*manager, *campaign);
}

void SeedDisplay::UpdateDisplay(CampaignManager&, Campaign& campaign) {
  if (seedValueText) seedValueText->SetText(Format(campaign.Seed()));
  Show(true, false);
}

// Hides the label but leaves the old text in place; UpdateDisplay and OnEnable both write the new
// seed before showing it.
void SeedDisplay::WipeDisplay(CampaignManager&, Campaign&) { Show(false, false); }

void SeedDisplay::OnEnable() {
  // A menu that switches its object off as it closes has hidden the label with it: each opening
  // shows the seed of the campaign in play again, the next campaign's too.
  if (!setUp) return;
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
  // Without a campaign the label stays as OnDisable left it.
  if (!campaign) return;
  if (seedValueText) seedValueText->SetText(Format(campaign->Seed()));
  Show(true, true);
}

void SeedDisplay::OnDisable() {
  // Goes to visibility directly, since the fallback in Show would switch off the text's object in
  // the middle of a disable.
  if (visibility) visibility->SetVisible(false, true);
}

// Without a visibility component the text's object is switched on or off instead, and snap has no
// effect.
void SeedDisplay::Show(bool visible, bool snap) {
  if (visibility) {
    visibility->SetVisible(visible, snap);
  } else if (seedValueText) {
    seedValueText->sceneObject->SetActive(visible);
  }
}

}  // namespace skerwind
