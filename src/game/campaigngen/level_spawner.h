#pragma once

#include <vector>

#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/foundation/access/child_component.h"

namespace skerwind {

class CampaignDifficultySettings;
class LevelState;

/// Makes the map node of each level at every build, and keeps each node's steps to the nearest
/// unlocked level, again whenever a level is unlocked.
class LevelSpawner : public CampaignComponent, public Campaign::ICampaignGenerator {
 public:
  REFLECT(LevelSpawner, CampaignComponent);

  Ref<LevelNode> CreateLevel(Ref<Campaign> campaign, std::shared_ptr<LevelState> levelState,
                             Ref<CampaignDifficultySettings> difficultySettings);
  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;

  void MaybeAddToPropagation(LevelNode& levelNode);
  void ResolveUnlockPropagation();
  void PropagateUnlockedLevel(LevelNode& levelNode);

  Ref<SceneObject> levelPrefab;
  Ref<Transform> levelContainer;
  // Each kind of a node's parts is drawn as one layer over all islands.
  Ref<Transform> nameContainer;
  Ref<Transform> houseContainer;
  Ref<Transform> itemContainer;
  Ref<Transform> bannerContainer;
  Ref<Transform> enemyContainer;
  Ref<Transform> mapContainer;
  Ref<Transform> decorContainer;

 private:
  static inline std::vector<Ref<LevelNode>> propagationList;
};

/// Lists what its level's record refers to, for a designer to look at.
class LevelReferencesTest : public ChildComponent<LevelNode>, public LevelNode::ILevelSetup {
 public:
  REFLECT(LevelReferencesTest, Component);

  void OnLevelSetup(LevelNode& level) override;

  std::vector<Ref<Object>> obects;
};

}  // namespace skerwind
