/*
 * Runs the button row's showing and hiding through a single animated state: SetVisible sets its
 * target, and the subscribers from OnGameAwake apply it to the object, the pivot and the alpha.
 * Which of the two button sets shows is a separate choice, made from the save when a campaign
 * starts.
 */
#include "game/campaign/screen/campaign_map_buttons.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "game/foundation/animators/animated_state.h"
#include "game/input/menus/ui_interactable.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(CampaignMapButtons) {
  FIELDS(hiddenPivotPos, normalButtons, wonGameButtons, wonGameMainManu, wonGameUpgrade);
}

void CampaignMapButtons::OnGameAwake() {
  rect = GetComponent<RectTransform>();
  group = GetComponent<CanvasGroup>();
  visibility = AnimatedState::Create("visibility", stateRoot, {.active = true});
  visibility->Subscribe({this, [this](bool on) { sceneObject->SetActive(on); }},
                        {this, [this](float x) {
                           // With the default of 0.9 the pivot is 0.9 hidden, 0.45 halfway and 0
                           // fully shown.
                           if (rect) rect->SetPivot({rect->Pivot().x, Lerp(hiddenPivotPos, 0, x)});
                           if (group) group->alpha = x;
                         }});
  // Input follows the on or off state, not the fade's progress.
  visibility->OnChange.Add(this, [this](bool on) {
    if (group) group->interactable = on;
  });
}

void CampaignMapButtons::OnNewCampaign(CampaignManager&, Campaign& campaign) {
  // A campaign without a save counts as not won.
  UpdateButtonGroup(campaign.CampaignSave() && campaign.CampaignSave()->WonGame());
}

void CampaignMapButtons::UpdateButtonGroup(bool gameWon) {
  if (normalButtons) normalButtons->SetActive(!gameWon);
  if (wonGameButtons) wonGameButtons->SetActive(gameWon);
}

void CampaignMapButtons::SetVisible(bool visible, bool snap) {
  // Calls made before OnGameAwake has created the state are dropped.
  if (!visibility) return;
  visibility->SetActive(visible);
  // Has to follow SetActive, which sets the target to jump to.
  if (snap) visibility->ForceToTarget();
}

}  // namespace skerwind
