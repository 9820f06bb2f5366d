#include "game/campaign/level_visuals.h"

#include "game/campaign/campaign.h"
#include "game/campaigngen/level_sprite_baker.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/animators/animated_state.h"

namespace skerwind {

DECLARE(LevelVisuals) { FIELDS(mapImage); }

void LevelVisuals::OnLevelSetup(LevelNode& level) {
  const Shared<AgentState>& root = level.RootState();
  spriteState = AnimatedState::Create("HasSprite", root);
  cloudState = AnimatedState::Create("CloudState", root, {}, LerpTowards(6, 0.1f));
  hoverState = AnimatedState::Create("HoverState", root);
  const Ref<Campaign> campaign = level.GetCampaign();
  if (mapImage && campaign && campaign->levelSpriteBaker) {
    mapImage->SetSprite(campaign->levelSpriteBaker->GetSprite(*level.LevelStateRecord()));
    mapImage->SetNativeSize();
  }
  if (sprite()) spriteState->SetActive(true);
  // Out of the clouds once the node may be seen and has its picture.
  const Action<bool> reveal(this, [this, node = Ref<LevelNode>(&level)](bool) {
    cloudState->SetActive(node && node->visible && node->visible->IsActive() &&
                          spriteState->IsActive());
  });
  spriteState->Subscribe(reveal);
  if (level.visible) level.visible->Subscribe(reveal);
  SetUIState(UIInteractable::State::None);
}

Shared<AnimatedState> LevelVisuals::CloudStateOf(const Ref<LevelNode>& level) {
  const Ref<LevelVisuals> visuals =
      level ? level->GetComponentInChildren<LevelVisuals>(Inactive::Include) : Ref<LevelVisuals>();
  return visuals ? visuals->cloudState : Shared<AnimatedState>();
}

void LevelVisuals::SetUIState(UIInteractable::State state) {
  if (hoverState) hoverState->SetActive(state != UIInteractable::State::None);
}

}  // namespace skerwind
