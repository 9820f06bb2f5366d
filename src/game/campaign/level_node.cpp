/*
 * Carries one map level from its saved record to play. Setup takes the record and must come first,
 * since most queries read it; Setup2 then builds the animated states, sets up the children and
 * works out the beach that the island needs. Steps from unlock and the viking frontier decide what
 * is visible, unlocked and available, while the encouraged and available states follow the others
 * through subscriptions. Play opens a loading phase that waits for the island proxy, and OnEntered
 * hands the finished island to the gameplay manager.
 */
#include "game/campaign/level_node.h"

#include "game/gameflow/level/end_of_level.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/text/localization.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_state_object_references.h"
#include "game/campaign/level_visuals.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/profile/records/campaign_save.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Map/Unlocked"},
    {engine::RequireContent::Kind::Sound, "UI/Map/Visible"},
    {engine::RequireContent::Kind::Sound, "UI/Map/BehindFrontier"},
    {engine::RequireContent::Kind::Sound, "UI/Map/Won"},
    {engine::RequireContent::Kind::Sound, "UI/Map/Lost"},
    {engine::RequireContent::Kind::Sound, "UI/Map/Fled"},
    {engine::RequireContent::Kind::Text, "LOAD_SCREEN/PREP_ISLAND"},
    {engine::RequireContent::Kind::Text, "LOAD_SCREEN/GENERATING_ISLAND"}};
}  // namespace

namespace skerwind {

DECLARE(LevelNode) { FIELDS(possibleShips, minimumBeach, onWon, onWiped, onFled); }

namespace {

// The place among the parent's children, or 0 for an object without a parent.
int SiblingIndex(const SceneObject& object) {
  const SceneObject* parent = object.ParentObject();
  if (!parent) return 0;
  const auto children = parent->ChildObjects();
  return static_cast<int>(std::ranges::find(children, &object) - children.begin());
}

}  // namespace

// Divides the beach into deck area per bounty over deck area per length. One ship of area 12 and
// radius 3 gives 12 / 6 = 2; one kind of area 1 and bounty 2 gives 0.5. A total bounty of 20 then
// needs 0.5 / 2 * 20 * 1.3 + 1 = 7.5.
float LevelNode::MinimumBeach(std::span<const Ref<Longship>> ships,
                              std::span<const Ref<VikingReference>> kinds, int totalBounty) {
  // Both averages below divide by the number of entries, so an empty list has to leave here.
  if (kinds.empty() || ships.empty()) return 1;
  // How far along the beach a ship reaches, on average, for the deck it carries.
  float shipLength = 0;
  for (const Ref<Longship>& ship : ships) shipLength += ship->area() / (2 * ship->radius());
  shipLength /= static_cast<float>(ships.size());
  float areaPerBounty = 0;
  for (const Ref<VikingReference>& kind : kinds)
    areaPerBounty += kind->agent()->Area() / kind->bounty;
  areaPerBounty /= static_cast<float>(kinds.size());
  return areaPerBounty / shipLength * static_cast<float>(totalBounty) * 1.3f + 1;
}

void LevelNode::Setup(std::shared_ptr<LevelState> state) {
  levelState = std::move(state);
  // A proxy that is already there is kept, along with any island it holds.
  if (!islandProxy) islandProxy = std::make_shared<IslandProxy>(this);
  LevelStateObjectReferences::GetReferencedObjects(*levelState, enemies);
  // Portrait order is the order of the kinds' objects under their parent. The sort is stable, so
  // kinds with equal places keep the order in which they were gathered.
  std::ranges::stable_sort(enemies, {}, [](const Ref<VikingReference>& kind) {
    return SiblingIndex(*kind->sceneObject);
  });
}

void LevelNode::OnDestroy() {
  if (!islandProxy) return;
  // The solver ends before the island is destroyed, so that it does not go on working for an
  // island that is gone.
  islandProxy->EndWorker();
  islandProxy->DestroyIsland();
}

// Needs the record and the steps from unlock, because the states take their first values from
// them. The sounds are attached near the end, so a state that is active from the start, or turns
// active while the children are set up, stays silent.
Routine<> LevelNode::Setup2() {
  const AnimRule<float> kNodeRule = LerpTowards(9, 0.2f);
  const bool wasPlayed = IsPlayed();
  played = AnimatedState::Create("Played", stateRoot, {.active = wasPlayed}, kNodeRule);
  behindFrontier =
      AnimatedState::Create("BehindFrontier", stateRoot, {.active = IsBehindFrontier()}, kNodeRule);
  // Taken from the steps alone: 0 means unlocked, and the unreached value gives a state that is
  // neither unlocked nor visible.
  unlocked =
      AnimatedState::Create("Unlocked", stateRoot, {.active = _stepsFromUnlock == 0}, kNodeRule);
  visible = AnimatedState::Create("Visible", stateRoot,
                                  {.active = VisibleDepth() >= _stepsFromUnlock}, kNodeRule);
  encouraged = AnimatedState::Create("Encouraged", stateRoot, {}, kNodeRule);
  // Encouraged depends on these three states, so a change in one of them works it out again. It is
  // created after them because its update reads all three.
  for (const Shared<AnimatedState>& state : {unlocked, behindFrontier, played}) {
    state->Subscribe(Action<bool>(this, [this](bool) { UpdateEncouraged(); }));
  }
  encouraged->ForceToTarget();
  available = AnimatedState::Create("Available", stateRoot, {}, kNodeRule);
  for (const Shared<AnimatedState>& state : {unlocked, behindFrontier}) {
    state->Subscribe(Action<bool>(this, [this](bool) { UpdateAvailable(); }));
  }
  available->ForceToTarget();

  // Inactive children are included, so parts that start switched off are set up too.
  for (const Ref<ILevelSetup>& child : GetComponentsInChildren<ILevelSetup>(Inactive::Include)) {
    // The visuals destroy the markers of rewards that the level does not offer.
    if (!child) continue;
    Guarded("a level's set-up", [&] { child->OnLevelSetup(*this); });
    co_yield {};
  }

  unlocked->OnActivate.Add(this, [] { SoundWrapper::PostEvent("UI/Map/Unlocked"); });
  visible->OnActivate.Add(this, [] { SoundWrapper::PostEvent("UI/Map/Visible"); });
  behindFrontier->OnActivate.Add(this, [] { SoundWrapper::PostEvent("UI/Map/BehindFrontier"); });
  transform->SetLocalPosition(Vec3(levelState->Pos(), 0));

  // The beach its raids need: as many ship lengths as their raiders fill decks, with room to spare.
  minimumBeach = MinimumBeach(possibleShips, enemies, levelState->TotalBounty());
  // This only logs; the large value stays in force. A level 8 wide warns above 24.
  if (minimumBeach > 3.0f * Width()) {
    Log::Warning("Minimum beach is very large {}, {} ({})", minimumBeach, LocalizedName(), Name());
  }
}

// The caller must have set lastReason before this. The record's play count is not touched here,
// only the animated state, which in turn ends the encouragement through its subscription.
void LevelNode::Played() {
  if (played) played->SetActive(true);
  switch (static_cast<EndOfLevel::Reason>(lastReason)) {
    case EndOfLevel::Reason::Won:
      SoundWrapper::PostEvent("UI/Map/Won");
      onWon();
      break;
    case EndOfLevel::Reason::Wiped:
      SoundWrapper::PostEvent("UI/Map/Lost");
      onWiped();
      break;
    case EndOfLevel::Reason::Fled:
      SoundWrapper::PostEvent("UI/Map/Fled");
      onFled();
      break;
    // Without a reason there is no sound or event, but the state is still set and the houses are
    // still redrawn.
    case EndOfLevel::Reason::None:
      break;
  }
  if (const Ref<LevelVisuals> visuals = GetComponent<LevelVisuals>()) visuals->UpdateHouses();
}

// Needs Setup2 to have run, since the visible state is used without a check.
bool LevelNode::MaybeVisible() { return visible->SetActive(ShouldBeVisible()); }

// The event goes out even when the value is the same as before. No animated state is set here;
// MaybeVisible brings the visible one up to date.
void LevelNode::SetStepsFromUnlock(int value) {
  _stepsFromUnlock = value;
  onStepsFromUnlockChange();
}

void LevelNode::UpdateEncouraged() {
  // This state is created after the three it reads, so checking it alone covers them all.
  if (!encouraged) return;
  encouraged->SetActive(unlocked->IsActive() && !behindFrontier->IsActive() && !played->IsActive());
}

void LevelNode::UpdateAvailable() {
  if (!available) return;
  available->SetActive(unlocked->IsActive() && !behindFrontier->IsActive());
}

int LevelNode::FrontierDepth() const { return levelState->frontierDepth; }
int LevelNode::Width() const { return levelState->width; }
int LevelNode::Height() const { return levelState->height; }
int LevelNode::Index() const { return levelState->index; }
int LevelNode::StepsFromStart() const { return levelState->stepsFromStart; }
int LevelNode::HeroId() const { return levelState->heroId; }

bool LevelNode::IsStart() const {
  const Ref<Campaign> campaign = GetCampaign();
  // The cast only makes a Ref that can be compared with the campaign's; nothing is changed through
  // it.
  return campaign && campaign->StartLevel() == Ref<LevelNode>(const_cast<LevelNode*>(this));
}

bool LevelNode::IsEnd() const {
  const Ref<Campaign> campaign = GetCampaign();
  return campaign && campaign->EndLevel() == Ref<LevelNode>(const_cast<LevelNode*>(this));
}

bool LevelNode::WantsTutorial() const { return IsStart() && levelState->playCount == 0; }

std::shared_ptr<HeroDefinition> LevelNode::GetHeroDefinition() const {
  const Ref<Campaign> campaign = GetCampaign();
  if (!campaign || !campaign->CampaignSave()) return nullptr;
  return campaign->CampaignSave()->TryGetHeroDefinition(HeroId());
}

Ref<HeroUpgradeDefinition> LevelNode::Item() const { return levelState->Item(); }
// The record keeps its item after the first visit, but the level stops offering it once the play
// count leaves 0.
bool LevelNode::HasItem() const { return levelState->playCount == 0 && Item(); }

bool LevelNode::HasCheckpoint() const {
  return levelState->checkpointState != LevelState::CheckpointState::None;
}

bool LevelNode::CheckpointAvailable() const {
  return levelState->checkpointState == LevelState::CheckpointState::Available;
}

// The list is built on the first call and kept, so the campaign must already hold all its levels
// by then, and later changes to the record's connections are not picked up.
const std::vector<Ref<LevelNode>>& LevelNode::ConnectedLevels() {
  if (!connectedLevelsFound) {
    const Ref<Campaign> campaign = GetCampaign();
    for (const int index : levelState->connections) {
      connectedLevels.push_back(campaign->levels.at(index));
    }
    connectedLevelsFound = true;
  }
  return connectedLevels;
}

// Without a campaign or save the answer is -2 and not -1: a level of depth 0 is behind the next
// frontier from -1 on, so only a lower value leaves every level ahead of both frontiers.
int LevelNode::VikingFrontier() const {
  const Ref<Campaign> campaign = GetCampaign();
  return campaign && campaign->CampaignSave() ? campaign->CampaignSave()->vikingFrontierPosition
                                              : -2;
}

// The result is 2 or 3. A generation depth of 3, also assumed without a campaign, gives 2; a depth
// of 4 or more gives 3.
int LevelNode::VisibleDepth() const {
  const Ref<Campaign> campaign = GetCampaign();
  const int depth = campaign ? campaign->GetGenerationDepth() : 3;
  return std::clamp(depth - 1, 2, 3);
}

// The start level counts as unlocked even when its record does not say so.
bool LevelNode::IsUnlocked() const { return levelState->Unlocked() || IsStart(); }

// The level's own depth is already behind: with the frontier at 3, depth 3 is lost and depth 4 is
// not.
bool LevelNode::IsBehindFrontier() const {
  return VikingFrontier() >= levelState->frontierDepth &&
         levelState->checkpointState != LevelState::CheckpointState::Current;
}

// Looks one position ahead: with the frontier at 3, depth 4 already counts. The level of the
// current checkpoint gets no exception here.
bool LevelNode::IsBehindNextFrontier() const {
  return VikingFrontier() >= levelState->frontierDepth - 1;
}

bool LevelNode::IsPlayed() const { return levelState->playCount != 0; }

bool LevelNode::IsAvailable() const {
  return allowLockedLevels || (IsUnlocked() && !IsBehindFrontier());
}

// The frontier is compared directly because IsBehindFrontier lets the current checkpoint through,
// which is right for availability but not for playing.
bool LevelNode::IsPlayable() const {
  return allowLockedLevels || (IsUnlocked() && VikingFrontier() < levelState->frontierDepth &&
                               levelState->checkpointState != LevelState::CheckpointState::Current);
}

bool LevelNode::ShouldBeVisible() const { return VisibleDepth() >= _stepsFromUnlock; }

}  // namespace skerwind

namespace skerwind {
namespace {

// Replaces the first name marker only; a text without the marker comes back unchanged.
std::string WithLevelName(std::string_view term, const std::string& name) {
  std::string text = Localization::Translate(term);
  constexpr std::string_view kName = "{[NAME]}";
  if (const size_t at = text.find(kName); at != std::string::npos)
    text.replace(at, kName.size(), name);
  return text;
}

}  // namespace

// Empty before Setup and for a record without a name term.
std::string LevelNode::LocalizedName() const {
  return levelState && !levelState->nameTerm.empty() ? Localization::Translate(levelState->nameTerm)
                                                     : std::string();
}

void LevelNode::Play() {
  // Read once, so that the text shown and the choice to hurry the build below agree.
  const bool ready = islandProxy && islandProxy->state() == IslandProxy::State::Ready;
  std::string description = WithLevelName(
      ready ? "LOAD_SCREEN/PREP_ISLAND" : "LOAD_SCREEN/GENERATING_ISLAND", LocalizedName());
  const Ref<Campaign> campaign = GetCampaign();
  if (levelState && campaign && campaign->CampaignSave())
    campaign->CampaignSave()->lastPlayedLevelIdx = levelState->index;
  // The generator builds only the islands near the frontier by itself; the one to be played is
  // built first, however far from it.
  if (islandProxy && !ready) {
    islandProxy->preparingToPlay = true;
    islandProxy->UpdateBuildPriority();
    // Only a proxy that has not begun is told to generate; in any other state it just gets its new
    // build priority.
    if (islandProxy->state() == IslandProxy::State::None) islandProxy->GenerateIsland();
  }
  std::vector<Routine<>> routines;
  routines.push_back(PlayRoutine());
  LoadingScreen::BeginLoadingPhase(std::move(description), {this, &LevelNode::OnEntered},
                                   std::move(routines));
}

void LevelNode::OnEntered() {
  // The level's own manager takes the island from here.
  const Ref<Island> island = islandProxy && islandProxy->island
                                 ? islandProxy->island->GetComponent<Island>()
                                 : Ref<Island>();
  // The island is given to the manager before the level state turns active, so that the state does
  // not start ahead of the island's entry.
  if (const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
      manager && island)
    manager->EnterIsland(island);
  if (const Ref<Stack> stack = Stack::Instance(); stack && stack->stateLevel)
    stack->stateLevel->SetActiveTrue();
}

Routine<> LevelNode::PlayRoutine() {
  bool waited = false;
  // Polled once a frame, and a missing proxy is waited for as well.
  while (!islandProxy || islandProxy->state() != IslandProxy::State::Ready) {
    waited = true;
    co_yield NextFrame{};
  }
  // If there was no wait, Play already chose this text.
  if (waited)
    LoadingScreen::UpdateDescription(WithLevelName("LOAD_SCREEN/PREP_ISLAND", LocalizedName()));
  const Ref<Island> island =
      islandProxy->island ? islandProxy->island->GetComponent<Island>() : Ref<Island>();
  if (!island) throw std::runtime_error(fmt::format("{} has no island to enter", Name()));
  // The island's own loading is stepped by hand, one step a frame, so this routine ends only when
  // that one has.
  Routine<std::shared_ptr<SceneLoad>> entering = island->EnterIslandLoading();
  while (entering.Step()) co_yield NextFrame{};
}

}  // namespace skerwind
