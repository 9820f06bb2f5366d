/*
 * Builds the map's options menu from buttons and ties its opening and closing to a fade.
 * Initialize adds the buttons and leaves the menu hidden and switched off; OpenMenu and CloseMenu
 * then wrap the base menu's own versions with the visibility changes. Two visibilities are
 * involved, one for the whole menu and one for its contents, and OnDisable brings the menu to a
 * hidden state when the map goes away beneath it.
 */
#include "game/campaign/screen/campaign_map_options.h"

#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/sprite.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/foundation/audio/sound_id.h"
#include "game/gameflow/menu_hooks.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/canvas/ui_visibility.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/PAUSE/RESUME"},
    {engine::RequireContent::Kind::Text, "CHECKPOINT/LOAD/BUTTON"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/SETTINGS"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Settings"},
    {engine::RequireContent::Kind::Text, "META_INVENTORY/TITLE"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Inventory"},
    {engine::RequireContent::Kind::Text, "UI/CAMPAIGN/EXIT_MAIN"}};
}  // namespace

namespace skerwind {

DECLARE(CampaignMapOptions) { FIELDS(contents, checkpointIcon); }

void CampaignMapOptions::Initialize() {
  GeneratedMenu::Initialize();
  visibility = GetComponent<IUIVisibility>();
  // The whole menu starts hidden but its contents start shown, both without a fade, so raising the
  // outer visibility is enough to show everything.
  if (visibility) visibility->SetVisible(false, true);
  contentsVisibility = contents ? contents->GetComponent<IUIVisibility>() : Ref<IUIVisibility>();
  if (contentsVisibility) contentsVisibility->SetVisible(true, true);
  sceneObject->SetActive(false);

  AddButton("UI/PAUSE/RESUME", {this,
                                [this] {
                                  CloseMenu();
                                  return true;
                                }})
      ->SetSuccessAudio(SoundID::uiBack);
  AddButton("CHECKPOINT/LOAD/BUTTON",
            {this,
             [this] {
               // The menu closes before the reload is asked for. The callback's result is then
               // that of the reload, or false when no map screen has been set.
               CloseMenu();
               return mapUI && mapUI->ReloadCheckpoint(true, kCheckpointSeekSeconds);
             }},
            checkpointIcon)
      ->SetVisibilityCallback([] { return HasCheckpoint(); });
  AddButton("UI/COMMON/SETTINGS", {this,
                                   [] {
                                     // The hook may be unset, in which case the press does nothing
                                     // but still counts as handled. Neither this button nor the
                                     // inventory closes the menu, so it is still open when focus
                                     // returns.
                                     if (MenuHooks::openSettings) MenuHooks::openSettings(1.0f);
                                     return true;
                                   }})
      ->SetSuccessAudio("UI/Menu/Settings");
  AddButton("META_INVENTORY/TITLE", {this,
                                     [] {
                                       if (MenuHooks::openInventory) MenuHooks::openInventory();
                                       return true;
                                     }})
      ->SetSuccessAudio("UI/Menu/Inventory");
  AddButton("UI/CAMPAIGN/EXIT_MAIN", {this, [] { return ExitToMainMenu(); }});
}

void CampaignMapOptions::OpenMenu() {
  // A press that closed the menu in frame 100 cannot reopen it in frame 100; from frame 101 on it
  // opens normally.
  if (closeTime.IsThisFrame()) return;
  // The object was switched off by Initialize or by an earlier fade, so it has to be on before the
  // fade in starts.
  sceneObject->SetActive(true);
  if (visibility) visibility->SetVisible(true);
  GeneratedMenu::OpenMenu();
}

void CampaignMapOptions::CloseMenu() {
  // The counterpart of the check in OpenMenu, and it also makes closing a closed menu harmless.
  // The object is not switched off here, since the fade still needs it.
  if (openTime.IsThisFrame() || !IsOpen()) return;
  if (visibility) visibility->SetVisible(false);
  GeneratedMenu::CloseMenu();
}

void CampaignMapOptions::OnGainedFocus() {
  GeneratedMenu::OnGainedFocus();
  // Brings the contents back when focus returns to this menu, in case they were hidden in the
  // meantime.
  if (contentsVisibility) contentsVisibility->SetVisible(true);
}

void CampaignMapOptions::OnDisable() {
  // Its own fade ends by switching it off; that is a close already done.
  if (!sceneObject->IsActiveSelf()) return;
  // The map went with the options still up, for the main menu or a level: they are not to be
  // waiting over it when it comes back.
  if (IsOpen()) CloseMenu();
  // Snaps instead of fading, as the object is already disabled. It also hides a menu opened in
  // this very frame, for which CloseMenu returns early.
  if (visibility) visibility->SetVisible(false, true);
}

bool CampaignMapOptions::ExitToMainMenu() { return MetaMenuHelpers::ExitToMainMenu(); }

bool CampaignMapOptions::HasCheckpoint() {
  // With no campaign open the answer is false, so the button stays hidden.
  return Profile::campaign && Profile::campaign->hasCheckpoint;
}

}  // namespace skerwind
