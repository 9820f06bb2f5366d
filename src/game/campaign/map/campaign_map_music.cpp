/*
 * Turns the state of the bound campaign into play and stop events and four eased sound parameters.
 * Update retries Enter until a campaign with an end level is bound; after that it runs UpdateMusic
 * each frame, which posts only what differs from the prev fields. EndAll resets those fields and
 * clears `entered`, so the next Enter starts afresh. A game over blocks both paths until
 * OnNewCampaign clears the reason.
 */
#include "game/campaign/map/campaign_map_music.h"

#include <algorithm>
#include <climits>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/profile/records/campaign_save.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Mus/Campaignmap"},
    {engine::RequireContent::Kind::Sound, "Mus/CampaignmapLate"},
    {engine::RequireContent::Kind::Sound, "Mus/MapEnemyClose"},
    {engine::RequireContent::Kind::Sound, "Mus/Ahead"},
    {engine::RequireContent::Kind::Sound, "Mus/LastWorldCampaign"},
    {engine::RequireContent::Kind::Sound, "Mus/MenuOutOfMoves"},
    {engine::RequireContent::Kind::Sound, "Mus/GameOver"},
    {engine::RequireContent::Kind::Sound, "Mus/GameWin"}};
}  // namespace

namespace skerwind {

DECLARE(CampaignMapMusic) {
  FIELDS(campaignMapUI, frontierNeutralLevels, frontierCloseLevels, frontierDistanceLevels,
         campaignMap, campaignProgression, frontierClose, frontierFar, finalLevel, outOfMoves,
         gameOver, gameWin);
}

float CampaignMapMusic::GetSafeValue(const std::vector<float>& list, int index) {
  // Has to come first: with size 0 the upper bound below would be -1, under the lower one, which
  // std::clamp does not allow.
  if (list.empty()) return 0;
  return list[std::clamp(index, 0, static_cast<int>(list.size()) - 1)];
}

void CampaignMapMusic::OnNewCampaign(CampaignManager&, Campaign& newCampaign) {
  campaign = Ref<Campaign>(&newCampaign);
  if (campaignMapUI) {
    // Removed before it is added, so two campaigns without an exit between them leave one handler.
    campaignMapUI->onGameOver.RemoveAllOf(this);
    campaignMapUI->onGameOver.Add(this, &Self::OnGameOver);
  }
  gameOverReason = GameOverReason::None;
}

void CampaignMapMusic::OnCampaignExit(CampaignManager&, Campaign&) {
  // The layers are not stopped here: UpdateMusic returns early without a campaign, so they hold
  // their last state.
  campaign = nullptr;
  if (campaignMapUI) campaignMapUI->onGameOver.RemoveAllOf(this);
}

void CampaignMapMusic::OnGameOver(GameOverReason reason) {
  // EndAll also stops `gameOver`, so it has to run before that event is posted.
  EndAll();
  gameOverReason = reason;
  if (reason != GameOverReason::Won) SoundWrapper::PostEvent(gameOver);
}

void CampaignMapMusic::OnEnable() { Enter(); }

void CampaignMapMusic::OnDisable() {
  EndAll();
  SoundWrapper::PostEvent(gameWin, SoundAction::Stop);
}

void CampaignMapMusic::Update() {
  if (gameOverReason != GameOverReason::None) return;
  // The map may come on before its campaign is bound: it enters once there is one.
  if (entered) {
    UpdateMusic();
  } else {
    Enter();
  }
}

void CampaignMapMusic::EndAll() {
  entered = false;
  prevNeutral = prevNoMovesAvailable = prevEndLevelAvailable = false;
  // -1 lies outside the parameters' 0 to 1 range, so the next Send sees a change even when the
  // target is 0.
  prevFrontierNeutral = prevFrontierProximity = prevFrontierDistance = prevProgress = -1;
  for (const SoundEventReference* event : {&campaignMap, &campaignProgression, &frontierClose,
                                           &frontierFar, &finalLevel, &outOfMoves, &gameOver}) {
    SoundWrapper::PostEvent(*event, SoundAction::Stop);
  }
}

void CampaignMapMusic::Enter() {
  // Leaving for the main menu unbinds the campaign while the map is still on behind the loading
  // screen: there is nothing to score then.
  if (gameOverReason != GameOverReason::None || !campaign || !campaign->EndLevel()) return;
  entered = true;
  for (const SoundEventReference* event : {&campaignProgression, &frontierClose, &frontierFar})
    SoundWrapper::PostEvent(*event);
  const bool heroes = campaign->heroesAvaliable && campaign->heroesAvaliable->IsActive();
  const bool endAvailable = campaign->EndLevel()->IsAvailable();
  // Set against what is true now, so that the first update posts every theme that must play and
  // stops those that may still sound.
  prevNoMovesAvailable = heroes;
  // With heroes active and the end level closed, the seeds are true, true and false against real
  // values of false, false and true: UpdateMusic stops the out-of-moves and final themes and plays
  // the neutral one.
  prevEndLevelAvailable = !endAvailable;
  prevNeutral = endAvailable;
  UpdateMusic();
}

void CampaignMapMusic::Send(float& sent, float target, const SoundEventReference& event,
                            const char* name) {
  // A frame of 0.02 s moves the value by at most 0.04. From the reset value of -1 the clamp lifts
  // the first result to 0, so easing starts there.
  const float eased = Clamp01(MoveTowards(sent, target, Time::UnscaledDelta() / kEaseSeconds));
  if (eased == sent) return;
  sent = eased;
  SoundWrapper::SetParameter(event, name, eased);
}

void CampaignMapMusic::UpdateMusic() {
  if (!campaign || !campaign->EndLevel() || !campaign->CampaignSave()) return;
  // The frontier as the save has it: the line's animation may not have been told of it yet.
  const int frontier = campaign->CampaignSave()->vikingFrontierPosition;
  // Starting at 0 keeps levels behind the frontier from making it negative. With the frontier at 4
  // and playable levels at depths 5 and 6 it ends as 2, which the default lists turn into
  // intensity 1, proximity 0 and distance 0.
  int ahead = 0;
  int leastStepsFromEnd = INT_MAX;
  for (const Ref<LevelNode>& level : campaign->levels) {
    if (!level->IsAvailable()) continue;
    ahead = std::max(ahead, level->FrontierDepth() - frontier);
    leastStepsFromEnd = std::min(leastStepsFromEnd, int{level->LevelStateRecord()->stepsFromEnd});
  }
  const bool heroes = campaign->heroesAvaliable && campaign->heroesAvaliable->IsActive();
  const bool endAvailable = campaign->EndLevel()->IsAvailable();
  // Exactly one of `neutral`, `noMoves` and `endAvailable` is true, so their three themes exclude
  // each other.
  const bool neutral = heroes && !endAvailable;
  const bool noMoves = !heroes && !endAvailable;
  const int startSteps = campaign->StartLevel()->LevelStateRecord()->stepsFromEnd;

  const float intensity = neutral ? GetSafeValue(frontierNeutralLevels, ahead) : 0;
  const float proximity = endAvailable ? 0 : GetSafeValue(frontierCloseLevels, ahead);
  const float distance = endAvailable ? 0 : GetSafeValue(frontierDistanceLevels, ahead);
  // If the start is 10 steps from the end and the nearest playable level 4, progress is 0.6. The
  // zero test avoids a division by zero.
  const float progress =
      endAvailable || startSteps == 0
          ? 0
          : 1 - static_cast<float>(leastStepsFromEnd) / static_cast<float>(startSteps);

  if (noMoves != prevNoMovesAvailable) {
    SoundWrapper::PostEvent(outOfMoves, noMoves ? SoundAction::Play : SoundAction::Stop);
    prevNoMovesAvailable = noMoves;
  }
  if (endAvailable != prevEndLevelAvailable) {
    SoundWrapper::PostEvent(finalLevel, endAvailable ? SoundAction::Play : SoundAction::Stop);
    prevEndLevelAvailable = endAvailable;
  }
  if (neutral != prevNeutral) {
    SoundWrapper::PostEvent(campaignMap, neutral ? SoundAction::Play : SoundAction::Stop);
    prevNeutral = neutral;
  }
  Send(prevFrontierNeutral, intensity, campaignMap, "Intensity");
  Send(prevFrontierProximity, proximity, frontierClose, "Proximity");
  Send(prevFrontierDistance, distance, frontierFar, "Distance");
  // With no level available, `leastStepsFromEnd` is still INT_MAX and progress far below zero; the
  // max turns that into 0.
  Send(prevProgress, std::max(progress, 0.0f), campaignProgression, "Progress");
}

}  // namespace skerwind
