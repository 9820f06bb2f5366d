/*
 * Puts a pooled clickable element over one campaign level and turns its clicks into actions on the
 * map. `Setup` binds it to a level, shows it according to the level's cloud state and listens for
 * changes of that state until the next `Setup` or the return to the pool. State changes of the
 * control are passed on to the level's visuals. A click goes through the reasons not to start the
 * level in a fixed order and ends in `PlayLevel`, either directly or through a confirming dialog.
 */
#include "game/hud/island/level_node_ui_proxy.h"

#include "engine/content/content.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/campaign/map/campaign_camera_controller.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/menus/ui_navigable.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/profile/records/campaign_save.h"
#include "game/uikit/menus/modal_overlay.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/CAMPAIGN/REPLAY/TITLE"},
    {engine::RequireContent::Kind::Text, "UI/CAMPAIGN/REPLAY/DESCRIPTION"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/CONTINUE"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/Resume"}};
}  // namespace

namespace skerwind {

DECLARE(LevelNodeUIProxy) {
  FIELDS(mapUI, navigable, clickable);
  OPERATIONS(HandleClick);
}

void LevelNodeUIProxy::Setup(Ref<CampaignMapUI> map, Ref<LevelNode> level, float scale) {
  // The controls are looked up once, although a pooled proxy is set up again for other levels.
  // Without the flag each `Setup` would add `OnStateChanged` to the clickable again.
  if (!std::exchange(foundControls, true)) {
    navigable = GetComponent<UINavigable>();
    clickable = GetComponent<UIClickable>();
    if (clickable) clickable->onStateChanged.Add(this, &Self::OnStateChanged);
  }
  // Has to run before `node` is overwritten, because `Unfollow` reaches the cloud state it leaves
  // through the old node.
  Unfollow();
  mapUI = map;
  node = level;
  const Ref<LevelVisuals> visuals = level ? level->GetComponentInChildren<LevelVisuals>() : nullptr;
  // `OnChange` reports later changes, so the present state is read here. A null level, or one
  // without visuals or a cloud state, leaves the proxy hidden.
  const bool revealed = visuals && visuals->cloudState && visuals->cloudState->IsActive();
  if (visuals && visuals->cloudState)
    visuals->cloudState->OnChange.Add(this, &Self::OnCloudChanged);
  sceneObject->SetActive(revealed);
  transform->SetLocalScale(Vec3(scale));
}

void LevelNodeUIProxy::OnStateChanged(UIInteractable::State state) {
  if (node) {
    if (const Ref<LevelVisuals> visuals = node->GetComponentInChildren<LevelVisuals>())
      visuals->SetUIState(state);
  }
  // A finger or a button pressed on an island stops the map from gliding on under it.
  if (state == UIInteractable::State::PointerButtonDown && mapUI && mapUI->cameraController)
    mapUI->cameraController->SetVelocity(Vec2(0));
}

void LevelNodeUIProxy::HandleClick() {
  if (!node || !mapUI) return;
  mapUI->AnyMapClick();
  const Ref<Campaign> campaign = node->GetCampaign();
  const Shared<CampaignSave> save = campaign ? campaign->CampaignSave() : nullptr;
  if (!node->IsAvailable() || !save || save->GameOver()) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  // Tested ahead of the heroes, so a current checkpoint can be reloaded even when no hero is
  // available.
  if (node->LevelStateRecord()->checkpointState == LevelState::CheckpointState::Current) {
    mapUI->ReloadCheckpoint(true, 0);
    return;
  }
  if (!campaign->heroesAvaliable || !campaign->heroesAvaliable->IsActive()) {
    mapUI->NoCommandsAvailablePrompt();
    return;
  }
  if (!node->IsPlayed()) {
    PlayLevel(node);
    return;
  }
  // A level played before asks first: its result will be played over.
  const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
  if (!dialog) return;
  dialog->Initialize("UI/CAMPAIGN/REPLAY/TITLE", "UI/CAMPAIGN/REPLAY/DESCRIPTION", true);
  // The button keeps its own reference to the level, since `node` may be cleared or bound to
  // another level while the dialog is open.
  dialog->AddButton("UI/COMMON/CONTINUE", {this, [this, level = node] {
                                             PlayLevel(level);
                                             return true;
                                           }});
}

void LevelNodeUIProxy::PlayLevel(Ref<LevelNode> level) {
  if (!level) return;
  if (const std::shared_ptr<IslandProxy>& proxy = level->islandProxy) {
    // Set first, so that the priority update and a generation started below both run with the flag
    // already true. An island in a state other than `None` is not generated again.
    proxy->preparingToPlay = true;
    proxy->UpdateBuildPriority();
    if (proxy->state() == IslandProxy::State::None) proxy->GenerateIsland();
  }
  level->Play();
  SoundWrapper::PostEvent("UI/InGame/Resume");
}

void LevelNodeUIProxy::Unfollow() {
  const Ref<LevelVisuals> visuals = node ? node->GetComponentInChildren<LevelVisuals>() : nullptr;
  if (visuals && visuals->cloudState)
    visuals->cloudState->OnChange.Remove(this, &Self::OnCloudChanged);
}

void LevelNodeUIProxy::OnReturned() {
  Unfollow();
  sceneObject->SetActive(false);
  node = nullptr;
  mapUI = nullptr;
}

}  // namespace skerwind
