/*
 * Turns the saved level records of a campaign into map nodes and keeps each node's distance, in
 * links, to the nearest unlocked level. Generation first makes and places the nodes, then searches
 * breadth-first from the unlocked ones, and only then runs the nodes' own set-up step by step. A
 * later unlock enters the same search through the handler on its record. The queue is one static
 * list, shared by all spawners.
 */
#include "game/campaigngen/level_spawner.h"

#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_state_object_references.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(LevelSpawner) {
  FIELDS(levelPrefab, levelContainer, nameContainer, houseContainer, itemContainer, bannerContainer,
         enemyContainer, mapContainer, decorContainer);
}

DECLARE(LevelReferencesTest) { FIELDS(obects); }

void LevelReferencesTest::OnLevelSetup(LevelNode& level) {
  for (const Ref<Object>& object :
       LevelStateObjectReferences::GetReferencedObjects(*level.LevelStateRecord())) {
    obects.push_back(object);
  }
}

Ref<LevelNode> LevelSpawner::CreateLevel(Ref<Campaign> campaign,
                                         std::shared_ptr<LevelState> levelState,
                                         Ref<CampaignDifficultySettings> difficultySettings) {
  const Ref<SceneObject> object = Instantiate(levelPrefab, levelContainer);
  object->SetName(fmt::format("Level {}", levelState->index));
  const Ref<LevelNode> node = object->GetComponent<LevelNode>();
  node->Setup(levelState);
  node->diffiucltySettings = difficultySettings;
  campaign->levels.push_back(node);
  return node;
}

Routine<GenInfo> LevelSpawner::OnCampaignGeneration(Ref<Campaign> campaign) {
  const GenInfo info("LevelSpawner");
  const Ref<CampaignDifficultySettings> settings = campaign->GetDifficultySettings();
  for (const Shared<LevelState>& state : campaign->CampaignSave()->levelStates) {
    Guarded("making a level's node", [&] {
      const Ref<LevelNode> node = CreateLevel(campaign, state, settings);
      node->sceneObject->SetActive(false);
      node->transform->SetLocalPosition(Vec3(state->posX, state->posY, 0));
      MaybeAddToPropagation(*node);
      // The record belongs to the save and outlives the node, so the handler holds it weakly.
      state->onUnlocked.Add(node, [this, node](LevelState&) {
        if (!node) return;
        MaybeAddToPropagation(*node);
        ResolveUnlockPropagation();
      });
    });
    co_yield info;
  }
  // Waits until the loop is done, because the search walks links and a node's neighbours may come
  // later in the list.
  ResolveUnlockPropagation();
  // Walks a copy: the routine yields between steps, and a change to the campaign's list meanwhile
  // would invalidate the iterators.
  for (const Ref<LevelNode>& node : std::vector(campaign->levels)) {
    Routine<> setup;
    if (!Guarded("a level node's set-up", [&] { setup = node->Setup2(); })) continue;
    while (setup) {
      bool more = false;
      // A failed step leaves more false, so it ends this node's set-up just as a finished one
      // does.
      if (!Guarded("a level node's set-up", [&] { more = setup.Step(); }) || !more) setup = {};
      co_yield info;
    }
  }
  co_yield info;
}

void LevelSpawner::MaybeAddToPropagation(LevelNode& levelNode) {
  if (!levelNode.LevelStateRecord()->Unlocked()) return;
  levelNode.SetStepsFromUnlock(0);
  propagationList.push_back(&levelNode);
}

void LevelSpawner::ResolveUnlockPropagation() {
  while (!propagationList.empty()) {
    const Ref<LevelNode> node = propagationList.front();
    propagationList.erase(propagationList.begin());
    if (!node) continue;
    const int s = node->StepsFromUnlock();
    for (const Ref<LevelNode>& connected : node->ConnectedLevels()) {
      // Taking only strictly shorter ways ends the search on cyclic links. In a chain at 0, 1, 2,
      // 3, unlocking the third level gives 0, 1, 0, 1: the second stays, as 0 + 1 is not below 1.
      if (connected && s + 1 < connected->StepsFromUnlock()) {
        connected->SetStepsFromUnlock(s + 1);
        propagationList.push_back(connected);
      }
    }
  }
}

void LevelSpawner::PropagateUnlockedLevel(LevelNode& levelNode) {
  MaybeAddToPropagation(levelNode);
  ResolveUnlockPropagation();
}

}  // namespace skerwind
