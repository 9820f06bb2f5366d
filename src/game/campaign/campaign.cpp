/*
 * Builds a campaign from its save and takes it down again. Two coroutines walk the parts found
 * below the campaign and advance each one's step to its end, yielding records so that the caller
 * can spread the work over frames. Both start from the save's seed and swap their own random state
 * in around each advance, so the draws follow the order of the parts and not the moment at which a
 * slice runs. The save must be set before the seed, the difficulty or the heroes are asked for, as
 * those read it.
 */
#include "game/campaign/campaign.h"

#include <algorithm>
#include <chrono>

#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/campaigngen/graph/proto_campaign.h"
#include "game/campaigngen/level_spawner.h"
#include "game/campaigngen/level_sprite_baker.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/foundation/pools/texture_pool.h"
#include "game/heroes/hero_generator.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/island/painter.h"

namespace skerwind {

DECLARE(Campaign) {
  FIELDS(heroGenerator, easySettings, normalSettings, hardSettings, veryHardSettings, bounds, rect);
}
DECLARE(CampaignComponent) {}

void Campaign::OnCreate() { stateRoot.RootState(); }

template <class T>
bool Campaign::StepWithOwnStream(Routine<T>& step, Random::State& running) {
  // The swap is undone on each way out. After a throw `running` keeps its old value, as the step
  // is over.
  const Random::State outside = Random::GetState();
  Random::SetState(running);
  bool more = false;
  try {
    more = step.Step();
  } catch (...) {
    Random::SetState(outside);
    throw;
  }
  running = Random::GetState();
  Random::SetState(outside);
  return more;
}

Routine<GenInfo> Campaign::Create(std::shared_ptr<skerwind::CampaignSave> save) {
  const GenInfo info("Campaign");
  campaignSave = save;
  Random::State running;
  {
    const Random::ScopedSeed seeded(save->seed);
    running = Random::GetState();
  }
  // One draft shared by all creators, each going on from what those before it left.
  auto protoCampaign = std::make_shared<ProtoCampaign>();
  for (const Ref<ICampaignCreator>& creator : GetComponentsInChildren<ICampaignCreator>()) {
    Routine<> step = creator->OnCampaigCreation(this, protoCampaign);
    while (StepWithOwnStream(step, running)) co_yield info;
  }
}

Routine<GenInfo> Campaign::Setup(std::shared_ptr<skerwind::CampaignSave> save) {
  campaignSave = save;
  meshPool = GetComponent<MeshPool>();
  if (!meshPool) meshPool = sceneObject->AddComponent<MeshPool>();
  texturePool = GetComponent<TexturePool>();
  if (!texturePool) texturePool = sceneObject->AddComponent<TexturePool>();
  // Seeded afresh, not carried on from `Create`, so that a new campaign and a loaded one start
  // `Setup` with the same numbers.
  Random::State running;
  {
    const Random::ScopedSeed seeded(save->seed);
    running = Random::GetState();
  }
  levelSpawner = GetComponentInChildren<LevelSpawner>();
  levelSpriteBaker = GetComponentInChildren<LevelSpriteBaker>();
  paintAtlas = GetComponentInChildren<PaintAtlas>();
  heroesAvaliable = AnimatedState::Create("HeroesAvailable", stateRoot,
                                          {.active = save->HeroesAvailableThisTurn()});
  stepMilliseconds.clear();
  for (const Ref<ICampaignGenerator>& generator : GetComponentsInChildren<ICampaignGenerator>()) {
    Routine<GenInfo> step = generator->OnCampaignGeneration(this);
    // These refer into the vector and are held across the yields, so nothing may add to
    // `stepMilliseconds` or clear it until the step ends. `name` stays empty for a step that
    // yields nothing.
    auto& [name, milliseconds] = stepMilliseconds.emplace_back();
    for (;;) {
      // Real time, not the game's clock, so that the lab can tell what a step costs.
      const auto start = std::chrono::steady_clock::now();
      const bool more = StepWithOwnStream(step, running);
      // Only the advance itself is timed; waits between slices do not count.
      milliseconds +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (!more) break;
      if (name.empty()) name = step.Current().Text();
      co_yield step.Current();
    }
  }
  // The size is taken after the steps, so a `rect` that they change still counts.
  if (const Ref<RectTransform> area = transform.As<RectTransform>()) {
    area->SetSizeDelta(Vec2(rect.width, rect.height));
  }
}

// Islands and parts are told while the save, the pools and the levels still stand; then the pools
// are emptied, the references dropped and the object destroyed.
void Campaign::Destroy() {
  for (const Ref<LevelNode>& level : levels) {
    if (level && level->islandProxy) level->islandProxy->DestroyIsland();
  }
  // `CampaignManager` switches the campaign off before this, so a search of active parts alone
  // would miss them.
  for (const Ref<ICampaignDestroy>& part :
       GetComponentsInChildren<ICampaignDestroy>(Inactive::Include)) {
    part->OnCampaignDestroy(*this);
  }
  if (meshPool) meshPool->ClearPool();
  if (texturePool) texturePool->ClearPool();
  meshPool = {};
  texturePool = {};
  levels.clear();
  currentLevel = {};
  campaignSave.reset();
  lastPlayedLevel = {};
  pendingUnlocks.clear();
  heroGenerator = {};
  levelSpriteBaker = {};
  paintAtlas = {};
  levelSpawner = {};
  heroesAvaliable.reset();
  stateRoot.OnDestroy();
  // Qualified, since the plain name would find this method.
  engine::Destroy(sceneObject);
}

int Campaign::GetGenerationDepth() const {
  // -1 stands for no available level, which leads to a depth of 3.
  int furthest = -1;
  for (const Ref<LevelNode>& level : levels) {
    if (level && level->IsAvailable()) furthest = std::max(furthest, level->StepsFromStart());
  }
  return furthest >= 5 ? 4 : 3;
}

bool Campaign::TestAllDeadGameOver() const {
  return std::ranges::none_of(campaignSave->heroes,
                              [](const auto& hero) { return hero && hero->Available(); });
}

Ref<CampaignDifficultySettings> Campaign::GetDifficultySettings() const {
  switch (campaignSave->prefs.difficulty) {
    case Difficulty::Easy:
      return easySettings;
    case Difficulty::Normal:
      return normalSettings;
    case Difficulty::Hard:
      return hardSettings;
    case Difficulty::VeryHard:
      return veryHardSettings;
    default:
      break;
  }
  Fail("unknown diffiuclty {}", EnumName(campaignSave->prefs.difficulty));
}

void Campaign::SetCampaignSave(std::shared_ptr<skerwind::CampaignSave> save) {
  campaignSave = std::move(save);
}

int Campaign::Seed() const { return campaignSave->seed; }

Ref<LevelNode> Campaign::StartLevel() const {
  return levels.empty() ? Ref<LevelNode>() : levels.front();
}

Ref<LevelNode> Campaign::EndLevel() const {
  return levels.empty() ? Ref<LevelNode>() : levels.back();
}

int Campaign::FrontierDepth() const {
  const Ref<LevelNode> end = EndLevel();
  return end ? end->FrontierDepth() : 0;
}

Ref<Campaign> CampaignComponent::GetCampaign() const {
  // Looked up once and kept; a part that finds no campaign looks again at the next call.
  if (!_campaign) _campaign = GetComponentInParent<Campaign>(Inactive::Include);
  return _campaign;
}

}  // namespace skerwind
