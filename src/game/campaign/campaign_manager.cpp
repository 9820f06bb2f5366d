/*
 * Runs the life of the one loaded campaign: it makes it from a prefab, drives its pipelines a
 * slice per frame, tells the listeners, waits for the first islands, and takes it down when the
 * meta state comes on. Listeners are reached in two ways, through lists gathered below the manager
 * and through static events that `CampaignGameplayRoot` passes on to the parts below itself. The
 * developer's functions act on the loaded campaign and do nothing without one.
 */
#include "game/campaign/campaign_manager.h"

#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/text/localization.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/devtools/debug_settings.h"
#include "game/foundation/time/time_slicing.h"
#include "game/gameflow/boot/scene_preloader.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/stack.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/island/painter.h"

namespace skerwind {

DECLARE(CampaignManager) { FIELDS(islandGenerator, campaignContainer, campaignPrefab); }
DECLARE(CampaignGameplayRoot) {}

void CampaignManager::OnCreate() {
  Singleton::OnCreate();
  // The lists are gathered once, inactive parts included; parts added later are not told.
  newCampaigners = GetComponentsInChildren<INewCampaign>(Inactive::Include);
  newCampaignSavers = GetComponentsInChildren<INewCampaignSave>(Inactive::Include);
  campaignExiters = GetComponentsInChildren<IExitCampaign>(Inactive::Include);
  FollowGlobalStates();
  if (campaignContainer) campaignContainer->sceneObject->SetActive(false);
}

// Without a `Stack` nothing is followed, and the container then changes only through generation.
void CampaignManager::FollowGlobalStates() {
  const Ref<Stack> stack = Stack::Instance();
  if (!stack) return;
  if (stack->stateCampaign) {
    stack->stateCampaign->OnChange.Add(this, [this](bool active) {
      if (campaignContainer) campaignContainer->sceneObject->SetActive(active);
    });
  }
  if (stack->stateMeta) stack->stateMeta->OnActivate.Add(this, [this] { ClearCampaign(); });
}

void CampaignManager::OnDestroy() {
  if (_campaign) engine::Destroy(_campaign->sceneObject);
}

// Can start before there is a manager, as the scenes loaded here may bring it; it waits a frame at
// a time until one exists. `save` is taken by value, so the coroutine's own copy keeps it alive
// over the frames.
Routine<> CampaignManager::GenerateCampaign(std::shared_ptr<CampaignSave> save,
                                            bool campaignIsNew) {
  Log::Info("CampaignManager.GenerateCampaign #0");
  if (Profile::userSave) Profile::SaveUserSave();
  // The scenes that only a campaign needs come in now, the level assignment among them.
  Routine<std::shared_ptr<SceneLoad>> activation = ScenePreloader::Activate();
  while (activation.Step()) co_yield NextFrame{};
  while (!Instance()) co_yield NextFrame{};
  co_await Instance()->GenerateCampaignInternal(save, campaignIsNew);
  Log::Info("CampaignManager.GenerateCampaign #1");
}

Routine<> CampaignManager::GenerateCampaignInternal(std::shared_ptr<CampaignSave> save,
                                                    bool campaignIsNew) {
  if (islandGenerator) islandGenerator->Clear();
  Log::Info("CampaignManager.GenerateCampaignInternal #0");
  if (_campaign) engine::DestroyNow(_campaign->sceneObject);
  _campaign = Instantiate(campaignPrefab, campaignContainer);

  std::vector<Routine<GenInfo>> pipelines;
  if (campaignIsNew) {
    // The order matters: `Create` and the savers fill the save from which `Setup` then builds the
    // map. A loaded campaign runs `Setup` alone.
    pipelines.push_back(_campaign->Create(save));
    for (const Ref<INewCampaignSave>& saver : newCampaignSavers) {
      pipelines.push_back(saver->OnCampaignSaveCreated(save));
    }
  }
  pipelines.push_back(_campaign->Setup(save));
  // The steps find only what is switched on.
  campaignContainer->sceneObject->SetActive(true);
  Log::Info("CampaignManager.GenerateCampaignInternal #1");
  for (Routine<GenInfo>& pipeline : pipelines) {
    // One slice runs per frame, and a pipeline starts only when the one before it has ended.
    Routine<> sliced = CoroutineUtils::GenerateTimer(kSliceMilliseconds, std::move(pipeline));
    while (sliced.Step()) co_yield NextFrame{};
  }
  Log::Info("CampaignManager.GenerateCampaignInternal #2");
  // Listeners run once the pipelines are done and before the islands are waited for.
  for (const Ref<INewCampaign>& listener : newCampaigners)
    listener->OnNewCampaign(*this, *_campaign);
  onNewCampaign(*this, *_campaign);
  Log::Info("CampaignManager.GenerateCampaignInternal #3");
  LoadingScreen::UpdateDescription(Localization::Translate("LOAD_SCREEN/GENERATING_ISLANDS"));
  if (islandGenerator) {
    // A loaded campaign waits for its first six islands, or 40 seconds; a new one for the
    // islands near its start.
    Routine<> firstIslands = campaignIsNew
                                 ? islandGenerator->GenerateLevelsForCampaignInit(_campaign)
                                 : islandGenerator->GenerateLevelsForCampaignLoad(_campaign, 6, 40);
    while (firstIslands.Step()) co_yield NextFrame{};
  }
  // A new campaign's map comes on with the global campaign state.
  if (campaignIsNew) campaignContainer->sceneObject->SetActive(false);
  Log::Info("CampaignManager.GenerateCampaignInternal #4");
}

void CampaignManager::ClearCampaign() {
  if (!_campaign) return;
  // A copy of the reference, so that the steps below still have it if a listener leads to
  // `_campaign` being cleared. Whether the object still stands is asked again before `Destroy`.
  const Ref<Campaign> campaign = _campaign;
  // The map draws with the save's level atlas, which unloading frees: it goes dark first.
  campaign->sceneObject->SetActive(false);
  if (const auto save = campaign->CampaignSave()) save->Unload();
  for (const Ref<IExitCampaign>& listener : campaignExiters) {
    listener->OnCampaignExit(*this, *campaign);
  }
  onExitCampaign(*this, *campaign);
  // Reset after the listeners, which can still read the profile's campaign.
  Profile::campaign.reset();
  if (campaign) campaign->Destroy();
  _campaign = {};
}

namespace {

Ref<Campaign> CurrentCampaign() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  return manager ? manager->GetCampaign() : Ref<Campaign>();
}

// Both the save and its meta record must be there; otherwise the change stays in memory.
void SaveWithoutCheckpoint() {
  if (Profile::campaign && Profile::activeCampaignMeta) Profile::SaveCampaign(false);
}

// The record and the map's marker change together, so the map shows the new state without a
// rebuild.
void Unlock(LevelNode& level) {
  level.LevelStateRecord()->SetUnlocked(true);
  if (level.unlocked) level.unlocked->SetActive(true);
}

}  // namespace

// Spreads outward from the unlocked levels, nearest first. With a count of 3, A open and joined to
// B and C, and B joined to D, it opens B, C and D. Fewer are opened when the links run out.
void CampaignManager::UnlockLevels(int count) {
  const Ref<Campaign> campaign = CurrentCampaign();
  if (!campaign) return;
  std::vector<Ref<LevelNode>> unlockedLevels;
  std::vector<Ref<LevelNode>> locked;
  for (const Ref<LevelNode>& level : campaign->levels) {
    (level->IsUnlocked() ? unlockedLevels : locked).push_back(level);
  }
  // Walked by index, since the list grows inside the loop and that may move its elements.
  for (size_t i = 0; i < unlockedLevels.size() && count >= 1; ++i) {
    // `next` lives in this copy, so it outlasts the erase from `locked` and the growth of
    // `unlockedLevels`.
    for (const Ref<LevelNode>& next : std::vector(unlockedLevels[i]->ConnectedLevels())) {
      const auto found = std::ranges::find(locked, next);
      if (found == locked.end()) continue;
      // Taken out so that a second path to the same level does not count it twice.
      locked.erase(found);
      Unlock(*next);
      unlockedLevels.push_back(next);
      // Leaves only the inner loop; the outer one ends by its own test of `count`.
      if (--count < 1) break;
    }
  }
  SaveWithoutCheckpoint();
}

void CampaignManager::UnlockAllLevels() {
  const Ref<Campaign> campaign = CurrentCampaign();
  if (!campaign) return;
  // Takes the levels as they come, with no regard to their links.
  for (const Ref<LevelNode>& level : campaign->levels) Unlock(*level);
  SaveWithoutCheckpoint();
}

void CampaignManager::ReseedAllLevels() {
  const Ref<Campaign> campaign = CurrentCampaign();
  if (!campaign) return;
  // Only the records change here; no island is rebuilt.
  for (const Shared<LevelState>& level : campaign->CampaignSave()->levelStates) level->seed += 1;
  SaveWithoutCheckpoint();
}

void CampaignManager::PaintAllIslands() {
  const Ref<Campaign> campaign = CurrentCampaign();
  if (!campaign) return;
  for (const Ref<LevelNode>& level : campaign->levels) {
    const std::shared_ptr<IslandProxy>& proxy = level->islandProxy;
    // Islands that are not ready are left unpainted, yet their levels are still marked as played
    // below.
    if (!proxy || proxy->state() != IslandProxy::State::Ready || !proxy->island) continue;
    if (const Ref<Painter> painter = proxy->island->GetComponentInChildren<Painter>())
      painter->DebugPaint();
  }
  // Comes after all the painting, so that storing the atlas once takes in every island painted.
  if (campaign->paintAtlas) campaign->paintAtlas->SavePixels();
  for (const Ref<LevelNode>& level : campaign->levels) {
    level->LevelStateRecord()->playCount = 1;
    if (level->played) level->played->SetActive(true);
  }
}

// 0 stands for no campaign as well as for a seed of 0.
int CampaignManager::Seed() {
  const Ref<CampaignManager> manager = Instance();
  return manager && manager->_campaign ? manager->_campaign->Seed() : 0;
}

int CampaignManager::Progression() {
  return Profile::campaign ? Profile::campaign->PercentComplete() : 0;
}

void CampaignGameplayRoot::OnGameAwake() {
  // Off until the campaign state comes on, which is why the searches below include inactive parts.
  sceneObject->SetActive(false);
  if (const Ref<Stack> stack = Stack::Instance(); stack && stack->stateCampaign) {
    stack->stateCampaign->OnChange.Add(this,
                                       [this](bool active) { sceneObject->SetActive(active); });
  }
  newCampaigners = GetComponentsInChildren<CampaignManager::INewCampaign>(Inactive::Include);
  campaignExiters = GetComponentsInChildren<CampaignManager::IExitCampaign>(Inactive::Include);
  CampaignManager::onNewCampaign.Add(this, [this](CampaignManager& manager, Campaign& campaign) {
    for (const auto& listener : newCampaigners) listener->OnNewCampaign(manager, campaign);
  });
  CampaignManager::onExitCampaign.Add(this, [this](CampaignManager& manager, Campaign& campaign) {
    for (const auto& listener : campaignExiters) listener->OnCampaignExit(manager, campaign);
  });
}

// The events are static and can outlive this object, while their handlers hold `this`; left in
// place, they would be called on an object that is gone.
void CampaignGameplayRoot::OnDestroy() {
  CampaignManager::onNewCampaign.RemoveAllOf(this);
  CampaignManager::onExitCampaign.RemoveAllOf(this);
}

}  // namespace skerwind

namespace skerwind {
namespace {

// The developer's ways through the campaign's map.
[[maybe_unused]] const bool kDeveloperSettings =
    DebugSettings::Register("Reseed All Levels", "", DebugSettingLocation::Campaign,
                            &CampaignManager::ReseedAllLevels) &&
    DebugSettings::Register("Unlock All Levels", "", DebugSettingLocation::Campaign,
                            &CampaignManager::UnlockAllLevels) &&
    DebugSettings::Register("Unlock 10 Levels", "", DebugSettingLocation::Campaign,
                            [] { CampaignManager::UnlockLevels(10); }) &&
    DebugSettings::Register("Paint All Islands", "", DebugSettingLocation::Campaign,
                            &CampaignManager::PaintAllIslands);

}  // namespace
}  // namespace skerwind
