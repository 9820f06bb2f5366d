/*
 * Runs the level's clock and tells the components below it when a level starts and ends. The awake
 * hook gathers those components, set-up copies the campaign's day and starts them, and wipe ends
 * them.
 */
#include "game/world/environment/environment_manager.h"

#include "engine/core/time.h"
#include "game/campaign/level_node.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/states/state.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/island/island_style.h"

namespace skerwind {

DECLARE(EnvironmentManager) {
  FIELDS(daysPerSecond, day, overridePause, selectableState, tutorialState, gameWonState);
}

// Keeps the header's constant equal to the year a campaign begins with.
static_assert(EnvironmentManager::kYearWithoutCampaign == CampaignSave::kFirstYear);

Year EnvironmentManager::GetYear() const {
  return Profile::campaign ? Profile::campaign->Year2() : yearWithoutCampaign;
}

bool EnvironmentManager::ShouldAdvanceTime() const {
  const auto active = [](const Ref<State>& state) { return state && state->IsActive(); };
  // A won game lets time run even in the tutorial, and `overridePause` lets it run in any state.
  return overridePause || active(gameWonState) ||
         (active(selectableState) && !active(tutorialState));
}

void EnvironmentManager::CollectHooks() {
  // Inactive children count, since this object is switched off between levels.
  starters = GetComponentsInChildren<IStartLevel>(Inactive::Include);
  enders = GetComponentsInChildren<IEndLevel>(Inactive::Include);
  collected = true;
}

void EnvironmentManager::OnAwake(Ref<IslandGameplayManager>) { CollectHooks(); }

void EnvironmentManager::OnSetup(Ref<Island> island) {
  BeginLevel();
  // The island wears the style that its level's tile set names, at this point of the year.
  if (island && island->levelNode && island->levelNode->LevelStateRecord()) {
    IslandStyle2::ApplyLevelStyles(*island->levelNode->LevelStateRecord(), GetYear());
  }
}

void EnvironmentManager::OnWipe(Ref<Island>) { EndLevel(); }

void EnvironmentManager::BeginLevel() {
  if (!collected) CollectHooks();
  // Switched on first, so the starters run under an active object.
  sceneObject->SetActive(true);
  // Without a campaign the clock carries on from its last value.
  if (Profile::campaign) day = Profile::campaign->day;
  for (const Ref<IStartLevel>& starter : starters) {
    if (starter) starter->StartLevel(this);
  }
}

void EnvironmentManager::EndLevel() {
  if (!collected) CollectHooks();
  sceneObject->SetActive(false);
  for (const Ref<IEndLevel>& ender : enders) {
    if (ender) ender->EndLevel(this);
  }
}

void EnvironmentManager::Update() {
  // At the default 0.001 a full day takes 1000 seconds.
  if (ShouldAdvanceTime()) day.value += Time::Delta() * daysPerSecond;
}

}  // namespace skerwind
