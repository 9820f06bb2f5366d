#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_prefs.h"
#include "game/foundation/audio/sound_event_reference.h"

namespace skerwind {

class CampaignMapUI;

/// Scores the campaign map with layers of one piece: a neutral theme that swells the further the
/// player is ahead of the raiders, a layer for late in the campaign, one for the raiders at the
/// door and one for being far ahead, and in their place the final-level theme, the out-of-moves
/// theme or the game-over music. Each frame it works out from the campaign which should sound,
/// eases its four parameters over half a second, and tells the sound only what changed.
class CampaignMapMusic : public Component,
                         public CampaignManager::INewCampaign,
                         public CampaignManager::IExitCampaign {
 public:
  REFLECT(CampaignMapMusic, Component);

  /// Seconds for a parameter to cross its whole range.
  static constexpr float kEaseSeconds = 0.5f;

  Ref<CampaignMapUI> campaignMapUI;
  /// By how many frontier depths ahead the player can still play: "Intensity", "Proximity" and
  /// "Distance". An index past the end takes the last entry.
  std::vector<float> frontierNeutralLevels{0.2f, 0.8f, 1};
  std::vector<float> frontierCloseLevels{1, 0.5f, 0};
  std::vector<float> frontierDistanceLevels{0, 0, 0, 0.5f, 1};
  SoundEventReference campaignMap = "Mus/Campaignmap";
  SoundEventReference campaignProgression = "Mus/CampaignmapLate";
  SoundEventReference frontierClose = "Mus/MapEnemyClose";
  SoundEventReference frontierFar = "Mus/Ahead";
  SoundEventReference finalLevel = "Mus/LastWorldCampaign";
  SoundEventReference outOfMoves = "Mus/MenuOutOfMoves";
  SoundEventReference gameOver = "Mus/GameOver";
  SoundEventReference gameWin = "Mus/GameWin";  ///< The won-game screen plays it; here it stops.

  void OnNewCampaign(CampaignManager& manager, Campaign& campaign) override;
  void OnCampaignExit(CampaignManager& manager, Campaign& campaign) override;
  void OnGameOver(GameOverReason reason);
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Stops every layer and forgets what was sent.
  void EndAll();

  /// The entry at `index` held inside the list, or 0 for an empty one.
  static float GetSafeValue(const std::vector<float>& list, int index);

  /// What was last sent, -1 for nothing since the last entry.
  float SentIntensity() const { return prevFrontierNeutral; }
  float SentProximity() const { return prevFrontierProximity; }
  float SentDistance() const { return prevFrontierDistance; }
  float SentProgress() const { return prevProgress; }

 private:
  void Enter();
  void UpdateMusic();
  /// Eases `sent` towards `target` and sends it when it moved.
  static void Send(float& sent, float target, const SoundEventReference& event, const char* name);

  Ref<Campaign> campaign;
  bool entered = false;  ///< The layers run since the last switch-on or game over.
  float prevFrontierNeutral = -1;
  float prevFrontierProximity = -1;
  float prevFrontierDistance = -1;
  float prevProgress = -1;
  bool prevNeutral = false;
  bool prevNoMovesAvailable = false;
  bool prevEndLevelAvailable = false;
  GameOverReason gameOverReason = GameOverReason::None;
};

}  // namespace skerwind
