#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/campaign/campaign_manager.h"
#include "game/islandgen/gen_info.h"
#include "game/islandgen/pipeline/island_generator_queue.h"
#include "game/prelude.h"

namespace skerwind {

class Campaign;
class IslandProxy;
class MultiWave;

/// Schedules the campaign's islands: their solvers run on worker threads, and the islands are built
/// from the layouts on the main thread. It sits beside the campaign manager for the whole game; a
/// new campaign starts its first islands, and leaving one ends every solver at once.
class IslandGenerator : public Component,
                        public CampaignManager::INewCampaign,
                        public CampaignManager::IExitCampaign {
 public:
  REFLECT(IslandGenerator, Component);

  static constexpr float kSliceMilliseconds = 2.5f;

  /// What a worker thread runs for one island: the solver's set-up, unless it has a layout already,
  /// and then its search. A solver with a layout searches anew from its next seed, as after a
  /// broken build. The routine keeps the solver alive until it ends.
  static Routine<GenInfo> GenerationRoutine(std::shared_ptr<MultiWave> wave, std::string levelName);

  /// Builds the island of a solved proxy on the main thread, from its solver's saved layout, under
  /// the container; it sets the proxy's `island`. A record of mode `broken` sends the island back
  /// to be solved from the next seed. Until one is set, solved islands wait in the build queue.
  static inline std::function<Routine<GenInfo>(IslandProxy& proxy, Transform& container)>
      islandSetup;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override { UpdateBlockage(); }
  void OnDisable() override { UpdateBlockage(); }
  void OnDestroy() override;
  void Update() override;
  /// Ends every solver, as destruction does.
  void OnApplicationQuit();

  void OnNewCampaign(CampaignManager& manager, Campaign& campaign) override;
  void OnCampaignExit(CampaignManager& manager, Campaign& campaign) override;

  void Add(IslandProxy& proxy);
  void QueueUpGenerations(Campaign& campaign);
  void DestroyOldIslands(Campaign& campaign);
  /// Ends every solver, destroys every island and starts the build loop afresh.
  void Clear();
  /// Ends the solvers a frame at a time; the build loop then waits for `Clear`.
  Routine<> ShutDownRoutine();
  /// How long the waits for a campaign's first islands go on once their islands stand.
  static constexpr float kSettleSeconds = 0.15f;
  Routine<> GenerateLevelsForCampaignInit(Ref<Campaign> campaign);
  Routine<> GenerateLevelsForCampaignLoad(Ref<Campaign> campaign, int minLevelsToWait,
                                          float maxSecondsToWait);

  // Developer commands; nothing in the game calls them.
  /// Starts the island of every available level that has none; gives how many were started.
  int GenerateAllAvailable();
  /// The generator's `GenerateAllAvailable`, for the current campaign.
  static void GenerateAllAvailable_Console();
  /// Starts the island of every level of the current campaign that has none.
  static void GenerateAll();
  /// Destroys every island of the current campaign.
  static void DestroyAll();

  /// Each object is held once; either may be empty.
  static void AddBlocker(const Object* buildBlocker, const Object* threadBlocker);
  static void RemoveBlocker(const Object* buildBlocker, const Object* threadBlocker);
  void UpdateBlockage();

  IslandGeneratorQueue& Queue() { return queue; }
  const std::shared_ptr<IslandProxy>& CurrentIslandProxy() const { return currentIslandProxy; }

  static inline Ref<IslandGenerator> instance;
  static inline std::vector<const Object*> buildBlockers;
  static inline std::vector<const Object*> threadBlockers;

  Ref<Transform> islandContainer;

 private:
  Routine<GenInfo> BuildLoop();
  void RestartBuildLoop();
  /// A pause of `kSettleSeconds` of game time, which a clock that stands still cannot prolong.
  static Routine<> Settle();
  void DestroyContainerChildren();

  IslandGeneratorQueue queue;
  std::unique_ptr<Routine<>> buildStepper;
  /// Going back to the menus clears every island; the state tree may come after the generator.
  void FollowMetaState();
  bool followsMetaState = false;
  std::shared_ptr<IslandProxy> currentIslandProxy;
};

}  // namespace skerwind
