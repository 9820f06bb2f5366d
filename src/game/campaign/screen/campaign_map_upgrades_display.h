#pragma once

#include "engine/core/component.h"
#include "game/campaign/campaign_manager.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/game_setup_hook.h"

namespace skerwind {

class AnimatedState;
class ColorModifier;

/// The mark on the map's upgrades button that coins enough for an upgrade are in the bank.
class CampaignMapUpgradesDisplay : public Component,
                                   public IGameSetup,
                                   public CampaignManager::INewCampaign {
 public:
  REFLECT(CampaignMapUpgradesDisplay, Component);

  void OnGameAwake() override;
  void OnNewCampaign(CampaignManager&, Campaign&) override {}
  void Update() override { stateRoot.Update(); }

  /// Without `snap` it fades, and rings when upgrades can be bought.
  void SetAvailable(bool available, bool snap);

  Ref<ColorModifier> colorModifier;
  SoundEventReference availableAudio = "UI/Menu/UpgradeEnabled";
  Shared<AnimatedState> availableState;

 private:
  AgentStateRoot stateRoot{4};
};

}  // namespace skerwind
