#include "game/campaign/campaign_map_ui.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/menus/modal_overlay.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(CampaignMapUI) {}

namespace {

/// The longest the checkpoint's level stays lit before the question.
constexpr float kLongestLingering = 0.75f;

}  // namespace

void CampaignMapUI::NoCommandsAvailablePrompt() { SoundWrapper::PostEvent(SoundID::uiError); }

Ref<LevelNode> CampaignMapUI::CheckpointLevel(const Campaign& campaign) {
  for (const Ref<LevelNode>& level : campaign.levels) {
    if (level && level->LevelStateRecord() &&
        level->LevelStateRecord()->checkpointState == LevelState::CheckpointState::Current)
      return level;
  }
  return nullptr;
}

bool CampaignMapUI::ReloadCheckpoint(bool showConfirmPrompt, float minSeekTime) {
  if (!Profile::campaign || !Profile::campaign->hasAnyCheckpoints) return false;
  StartRoutine(ConfirmReloadCheckpointRoutine(showConfirmPrompt, minSeekTime));
  return true;
}

Routine<> CampaignMapUI::ConfirmReloadCheckpointRoutine(bool showConfirmPrompt, float minSeekTime) {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
  const Ref<LevelNode> level = campaign ? CheckpointLevel(*campaign) : nullptr;
  const Ref<LevelVisuals> visuals =
      level ? level->GetComponentInChildren<LevelVisuals>() : Ref<LevelVisuals>();
  if (level) {
    SetBlockingInput(true);
    const float start = Time::UnscaledNow();
    while (Time::UnscaledNow() < start + minSeekTime) co_yield NextFrame{};
    const float seekTime = Time::UnscaledNow() - start;
    if (visuals && visuals->hoverState) visuals->hoverState->SetActive(true);
    co_yield RealSeconds{std::min(kLongestLingering, seekTime)};
  }
  const std::shared_ptr<CampaignSaveMeta> slot = Profile::activeCampaignMeta;
  const std::shared_ptr<CampaignSave> save = Profile::campaign;
  if (showConfirmPrompt) {
    if (const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance()) {
      dialog->Initialize("CHECKPOINT/LOAD/TITLE", "CHECKPOINT/LOAD/MESSAGE", true);
      dialog->AddButton("UI/COMMON/CONTINUE", {this, [slot, save] {
                                                 return MetaMenuHelpers::LoadCheckpoint(slot, save);
                                               }});
      if (visuals && visuals->hoverState)
        dialog->SetCloseAction({this, [visuals] {
                                  if (visuals && visuals->hoverState)
                                    visuals->hoverState->SetActive(false);
                                }});
    }
  } else {
    MetaMenuHelpers::LoadCheckpoint(slot, save);
  }
  SetBlockingInput(false);
  co_yield NextFrame{};
}

}  // namespace skerwind
