#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "game/campaign/campaign.h"
#include "game/foundation/access/singleton.h"
#include "game/gameflow/game_setup_hook.h"

namespace skerwind {

class CampaignSave;
class IslandGenerator;

/// The one manager of campaigns: it builds the campaign object from a save, new or loaded, tells
/// the rest of the game that a campaign has come or gone, and takes it down again. Building runs
/// in slices of 20 ms a frame, so that a loading screen keeps moving.
class CampaignManager : public Singleton<CampaignManager> {
 public:
  REFLECT(CampaignManager, Component);

  static constexpr float kSliceMilliseconds = 20;

  class INewCampaign {
   public:
    virtual ~INewCampaign() = default;
    virtual void OnNewCampaign(CampaignManager& manager, Campaign& campaign) = 0;
  };
  class IExitCampaign {
   public:
    virtual ~IExitCampaign() = default;
    virtual void OnCampaignExit(CampaignManager& manager, Campaign& campaign) = 0;
  };
  /// Runs for a new campaign between its creation and its first build.
  class INewCampaignSave {
   public:
    virtual ~INewCampaignSave() = default;
    virtual Routine<GenInfo> OnCampaignSaveCreated(std::shared_ptr<CampaignSave> campaignSave) = 0;
  };

  void OnCreate() override;
  void OnDestroy() override;

  /// Waits for the manager, then builds. Yields only frame breaks; what a step throws ends it.
  static Routine<> GenerateCampaign(std::shared_ptr<CampaignSave> save, bool campaignIsNew);
  Routine<> GenerateCampaignInternal(std::shared_ptr<CampaignSave> save, bool campaignIsNew);
  /// Tells the exit listeners and destroys the campaign. Harmless without one.
  void ClearCampaign();

  Ref<Campaign> GetCampaign() const { return _campaign; }

  // For the developer console. The first three save the campaign, without a checkpoint.
  /// Unlocks `count` locked levels next to unlocked ones, the earliest first.
  static void UnlockLevels(int count);
  static void UnlockAllLevels();
  /// Every island is made anew from the next seed.
  static void ReseedAllLevels();
  /// Paints every built island with the painter's test paint, keeps the paint in the save and
  /// marks every level played.
  static void PaintAllIslands();

  /// The current campaign's seed and completion, for the console.
  static int Seed();
  static int Progression();

  /// Cleared before each build, and waited for until the first islands stand. Without one a
  /// campaign is built without islands.
  Ref<IslandGenerator> islandGenerator;
  Ref<Transform> campaignContainer;
  Ref<Campaign> campaignPrefab;

  static inline Event<CampaignManager&, Campaign&> onNewCampaign;
  static inline Event<CampaignManager&, Campaign&> onExitCampaign;

 private:
  void FollowGlobalStates();

  Ref<Campaign> _campaign;
  std::vector<Ref<INewCampaign>> newCampaigners;
  std::vector<Ref<INewCampaignSave>> newCampaignSavers;
  std::vector<Ref<IExitCampaign>> campaignExiters;
};

/// The root of the campaign scene's interface: relays the manager's notices to what is below it,
/// and is shown with the global campaign state.
class CampaignGameplayRoot : public Component, public IGameSetup {
 public:
  REFLECT(CampaignGameplayRoot, Component);

  void OnGameAwake() override;
  void OnDestroy() override;

 private:
  std::vector<Ref<CampaignManager::INewCampaign>> newCampaigners;
  std::vector<Ref<CampaignManager::IExitCampaign>> campaignExiters;
};

}  // namespace skerwind
