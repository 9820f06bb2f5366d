#pragma once

#include <climits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/event.h"
#include "game/campaign/campaign.h"

namespace skerwind {

class CampaignDifficultySettings;
class HeroDefinition;
class HeroUpgradeDefinition;
class IslandProxy;
class LevelLink;
class LevelState;
class Longship;
class VikingReference;

/// One level on the campaign map, made by the level spawner from the level-node template for one
/// level record. It answers what the turns, the map and the level itself ask of the level, and
/// keeps animated states that the map's visuals, fog, links and music follow.
class LevelNode : public CampaignComponent {
 public:
  REFLECT(LevelNode, CampaignComponent);

  /// The set-up hook of a node's children.
  class ILevelSetup {
   public:
    virtual ~ILevelSetup() = default;
    virtual void OnLevelSetup(LevelNode& level) = 0;
  };

  static constexpr int kUnreached = INT_MAX;

  /// While set, every level counts as available and playable.
  static inline bool allowLockedLevels = false;

  void Update() override { stateRoot.Update(); }
  /// Ends the solver of its island and destroys the island.
  void OnDestroy() override;

  /// Takes the record and gathers the raider kinds it refers to, in their portrait order.
  void Setup(std::shared_ptr<LevelState> state);
  /// Makes the states, sets up the children and works out the least beach. A frame for each child.
  Routine<> Setup2();
  /// Returns whether the visibility changed.
  bool MaybeVisible();
  /// Shows on the map how the last visit ended: played, with the sound and the event of its end.
  void Played();
  /// Plays the level behind a loading screen, which waits for the island to be ready and enters it.
  void Play();

  const std::shared_ptr<LevelState>& LevelStateRecord() const { return levelState; }
  int StepsFromUnlock() const { return _stepsFromUnlock; }
  void SetStepsFromUnlock(int value);

  int FrontierDepth() const;
  int Width() const;
  int Height() const;
  int Index() const;
  int StepsFromStart() const;
  float InnerRadius() const { return Width() * 0.8f; }
  float OuterRadius() const { return InnerRadius() + 3; }
  bool IsStart() const;
  bool IsEnd() const;
  bool IsStartOrEnd() const { return IsStart() || IsEnd(); }
  bool WantsTutorial() const;
  int HeroId() const;
  bool HasHero() const { return HeroId() >= 0; }
  std::shared_ptr<HeroDefinition> GetHeroDefinition() const;
  Ref<HeroUpgradeDefinition> Item() const;
  bool HasItem() const;
  bool HasCheckpoint() const;
  bool CheckpointAvailable() const;
  /// The campaign's levels at the record's connections.
  const std::vector<Ref<LevelNode>>& ConnectedLevels();

  bool IsUnlocked() const;
  /// A level whose checkpoint was taken last never falls behind.
  bool IsBehindFrontier() const;
  bool IsBehindNextFrontier() const;
  bool IsPlayed() const;
  bool IsAvailable() const;
  /// A level whose checkpoint was taken last is available, for its reload, but not playable.
  bool IsPlayable() const;
  bool ShouldBeVisible() const;

  /// The root of the node's states, under which its visuals make theirs.
  const Shared<AgentState>& RootState() { return stateRoot.RootState(); }

  Event<> onStepsFromUnlockChange;
  Shared<AnimatedState> behindFrontier;
  Shared<AnimatedState> unlocked;
  Shared<AnimatedState> played;
  Shared<AnimatedState> encouraged;
  Shared<AnimatedState> available;
  Shared<AnimatedState> visible;
  std::vector<Ref<VikingReference>> enemies;
  /// The ship templates its raid may use, by ascending deck area; none leaves the raid's own.
  std::vector<Ref<Longship>> possibleShips;
  float minimumBeach = 1;  ///< The least beach that its island must offer.
  /// The beach that landings of `totalBounty` raiders of these kinds need, one ship beside the
  /// next: 1 with no kind or no ship.
  static float MinimumBeach(std::span<const Ref<Longship>> ships,
                            std::span<const Ref<VikingReference>> kinds, int totalBounty);
  /// Carries its island through generation; made with the record.
  std::shared_ptr<IslandProxy> islandProxy;
  Ref<CampaignDifficultySettings> diffiucltySettings;
  int lastReason = 0;  ///< How its last visit ended, an `EndOfLevel::Reason` by its number.
  /// The map's link to each connected level, in the order of the record's connections.
  std::vector<std::shared_ptr<LevelLink>> links;
  Event<> onWon;
  Event<> onWiped;
  Event<> onFled;

 private:
  Routine<> PlayRoutine();
  /// The loading phase has entered the island: the level's manager plays it.
  void OnEntered();
  std::string LocalizedName() const;

  int VikingFrontier() const;
  int VisibleDepth() const;
  void UpdateEncouraged();
  void UpdateAvailable();

  std::shared_ptr<LevelState> levelState;
  int _stepsFromUnlock = kUnreached;
  AgentStateRoot stateRoot{4};
  std::vector<Ref<LevelNode>> connectedLevels;
  bool connectedLevelsFound = false;
};

}  // namespace skerwind
