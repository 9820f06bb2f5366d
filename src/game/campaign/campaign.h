#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/random.h"
#include "engine/math/rect.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/states/agent_state.h"
#include "game/islandgen/gen_info.h"

namespace skerwind {

class CampaignDifficultySettings;
class CampaignSave;
class HeroGenerator;
class LevelNode;
class LevelSpawner;
class LevelSpriteBaker;
class MeshPool;
class PaintAtlas;
class ProtoCampaign;
class TexturePool;

/// One loaded campaign: the root of an instance of the campaign template. Its parts below it build
/// themselves in two pipelines of steps, in the order of the template:
///  - `Create`, only for a new campaign, fills the save from the seed;
///  - `Setup`, at every load, builds the map from the save.
/// Both give the global random stream to their steps seeded from the save's seed, and keep it for
/// them from one step and one advance to the next, so that nothing drawn elsewhere while a step
/// waits for its next slice changes the campaign.
class Campaign : public Component {
 public:
  REFLECT(Campaign, Component);

  /// A step of a new campaign. What it yields only marks where a slice may end.
  class ICampaignCreator {
   public:
    virtual ~ICampaignCreator() = default;
    virtual Routine<> OnCampaigCreation(Ref<Campaign> campaign,
                                        std::shared_ptr<ProtoCampaign> protoCampaign) = 0;
  };

  /// A step of every load. Its records' modes decide where a slice may end.
  class ICampaignGenerator {
   public:
    virtual ~ICampaignGenerator() = default;
    virtual Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) = 0;
  };

  class ICampaignDestroy {
   public:
    virtual ~ICampaignDestroy() = default;
    virtual void OnCampaignDestroy(Campaign& campaign) = 0;
  };

  void OnCreate() override;
  void Update() override { stateRoot.Update(); }

  Routine<GenInfo> Create(std::shared_ptr<CampaignSave> save);
  Routine<GenInfo> Setup(std::shared_ptr<CampaignSave> save);
  void Destroy();

  /// How many steps beyond the unlocked levels islands are made: 3, or 4 once an available level
  /// lies 5 or more steps from the start.
  int GetGenerationDepth() const;
  /// No hero is recruited and alive, also when there are none.
  bool TestAllDeadGameOver() const;
  /// Throws for a difficulty that is none of the four.
  Ref<CampaignDifficultySettings> GetDifficultySettings() const;

  const std::shared_ptr<CampaignSave>& CampaignSave() const { return campaignSave; }
  void SetCampaignSave(std::shared_ptr<skerwind::CampaignSave> save);
  int Seed() const;
  Ref<LevelNode> StartLevel() const;
  Ref<LevelNode> EndLevel() const;
  int FrontierDepth() const;
  const Shared<AgentState>& RootState() { return stateRoot.RootState(); }

  Ref<HeroGenerator> heroGenerator;
  Ref<CampaignDifficultySettings> easySettings;
  Ref<CampaignDifficultySettings> normalSettings;
  Ref<CampaignDifficultySettings> hardSettings;
  Ref<CampaignDifficultySettings> veryHardSettings;

  std::vector<Ref<LevelNode>> levels;  ///< In the save's order.
  Ref<LevelNode> currentLevel;
  Ref<LevelSpawner> levelSpawner;
  Ref<LevelSpriteBaker> levelSpriteBaker;
  Ref<PaintAtlas> paintAtlas;
  Bounds bounds;
  Rect rect;
  Ref<TexturePool> texturePool;
  Ref<MeshPool> meshPool;
  Shared<AnimatedState> heroesAvaliable;
  Ref<LevelNode> lastPlayedLevel;
  std::vector<Ref<LevelNode>> pendingUnlocks;
  /// What each step of the last `Setup` took, in real milliseconds, named by its first record.
  std::vector<std::pair<std::string_view, double>> stepMilliseconds;

 private:
  /// Advances `step` once under the pipeline's own state of the stream, and puts back whatever
  /// state the stream had outside.
  template <class T>
  static bool StepWithOwnStream(Routine<T>& step, Random::State& running);

  AgentStateRoot stateRoot{4};
  std::shared_ptr<skerwind::CampaignSave> campaignSave;
};

/// The base of a campaign's parts: they find their campaign above them.
class CampaignComponent : public Component {
 public:
  REFLECT(CampaignComponent, Component);

  Ref<Campaign> GetCampaign() const;

 private:
  mutable Ref<Campaign> _campaign;
};

}  // namespace skerwind
