#pragma once

#include <vector>

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/math/color.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_node_house.h"
#include "game/foundation/access/child_component.h"
#include "game/foundation/pools/local_pool.h"
#include "game/input/menus/ui_interactable.h"

namespace engine {
class Animator;
class CanvasGroup;
class Localize;
class RectTransform;
}  // namespace engine

namespace skerwind {

class AnimatedState;
class DistanceFieldSettings;
class LevelNodeEnemy;

/// What the campaign map draws for a level: its island's picture, whose colour carries the node's
/// states to the thumbnail's material, its name, an icon for each house of its village, a figure
/// for each raider kind that it holds, the start and end markers, and the markers of the item, the
/// hero and the checkpoint that it offers. Each kind of part is moved into the level spawner's
/// layer of that kind, so that one layer is drawn over all islands. The node's animator follows
/// its states. Nothing here works per frame but the hovered node's "Playable": the node's states
/// push every change.
class LevelVisuals : public ChildComponent<LevelNode>, public LevelNode::ILevelSetup {
 public:
  REFLECT(LevelVisuals, Component);

  /// The largest name size of the start and the end level, against that of the others.
  static constexpr int kEndNameGrowth = 4;
  static constexpr int kEndNameShrink = 3;

  /// How far the raiders' figures fan out from the middle one, in widths of a figure.
  static constexpr float kRaiderStep = 0.43f;
  /// The gap that an even line of raiders leaves in its middle, in map units.
  static constexpr float kRaiderEvenStart = 4;
  /// Beyond half the middle figure, the gap to the next of an odd line.
  static constexpr float kRaiderOddGap = 2;
  /// The height of the line's inner ends over the template's own place.
  static constexpr float kRaiderRise = 6;

  void OnLevelSetup(LevelNode& level) override;
  /// Writes the states' present values into the thumbnail's colour again.
  void OnEnable() override;

  /// The cloud state of `level`'s visuals, or none before they are set up.
  static Shared<AnimatedState> CloudStateOf(const Ref<LevelNode>& level);

  /// The picture of the island.
  Ref<Sprite> sprite() const { return mapImage ? mapImage->GetSprite() : Ref<Sprite>(); }
  /// The island's width over the width drawn at scale 1.
  float scaling() const;

  /// Lights the node for every state of its interface proxy but none.
  void SetUIState(UIInteractable::State state);
  /// Decides the checkpoint marker's look again; nothing for a level without a checkpoint.
  void UpdateCheckpoint() { updateCheckpoint(false); }
  /// Lays an icon over each house of the island, once it has been built.
  void SetupHouses();
  /// Colours each house icon by its house's fate and by the frontier.
  void UpdateHouses();
  /// Shows the figures of raider kinds that the campaign has newly met. True when one changed and
  /// the player is urged to play the level.
  bool UpdateEnemies();

  bool ShouldShowItem() const;
  bool ShouldShowHero() const;
  bool ShouldShowCheckpoint() const;
  bool IsCurrentCheckpoint() const;

  Ref<Localize> nameLocalize;
  Ref<CanvasImage> mapImage;
  Ref<LevelNodeHouse> houseExample;  ///< Copied for each house.
  Ref<CanvasImage> bannerGraphic;    ///< The flag of the level's hero.
  Ref<SceneObject> start;
  Ref<SceneObject> end;
  Ref<SceneObject> metaItem;   ///< Inside the item marker, for a reward kept across campaigns.
  Ref<SceneObject> metaTrait;  ///< Inside the hero marker, likewise.
  std::vector<Ref<SceneObject>> decors;
  Ref<CanvasGroup> itemCanvasGroup;
  Ref<CanvasGroup> heroCanvasGroup;
  Ref<CanvasGroup> housesCanvasGroup;
  Ref<CanvasGroup> enemyCanvasGroup;
  Ref<CanvasGroup> checkpointCanvasGroup;
  Ref<DistanceFieldSettings> checkpoint0;  ///< The checkpoint's inner ring.
  Ref<DistanceFieldSettings> checkpoint1;  ///< Its outer ring, shown for the current one.
  float referenceWidth = 9;                ///< The island width, in modules, drawn at scale 1.
  Color intactColor = Color(0.937f, 0.902f, 0.824f);    ///< A house still to be defended.
  Color savedColor = Color(0.949f, 0.757f, 0.306f);     ///< Defended, its coins paid.
  Color pillagedColor = Color(0.647f, 0.251f, 0.176f);  ///< Burnt, or its level lost.
  Color frontierColor = Color(0.169f, 0.176f, 0.2f);    ///< Defended, now behind the raiders.

  Ref<Animator> animator;
  LocalPool<LevelNodeHouse> houses;
  std::vector<Ref<LevelNodeEnemy>> enemyVisuals;

  Shared<AnimatedState> spriteState;  ///< The island's picture exists.
  Shared<AnimatedState> cloudState;   ///< Revealed: visible and drawn.
  Shared<AnimatedState> hoverState;   ///< The pointer or the focus is on the node.

 private:
  void SetupName(LevelNode& level);
  void SetupThumbnail(LevelNode& level);
  /// The hero marker's flag: the hero's own, in the hero's colour.
  void SetupBanner(const LevelNode& level);
  void SetupAnimator(LevelNode& level);
  void SetupEnemies(LevelNode& level);
  /// Fans the figures out to both sides of the middle, lower as they go out.
  void LayOutEnemies();
  /// Feeds "Playable" while the node is hovered.
  void UpdatePlayable();
  void SetupLayers(LevelNode& level);
  void BindValues(LevelNode& level);
  void SetupDecors(LevelNode& level);
  void SetupMarker(const Shared<AnimatedState>& state, const Ref<CanvasGroup>& group,
                   const Ref<Transform>& layer, bool (LevelVisuals::*rule)() const);
  void SetupCheckpoint(LevelNode& level);
  /// Sets one channel of the thumbnail's colour, 0 to 3 for red to alpha, keeping the others.
  void SetChannel(int channel, float value);
  /// Follows the cloud state with `object`'s active flag, now and on every change.
  void FollowClouds(const Ref<SceneObject>& object);

  Ref<LevelNode> node;
  Ref<Transform> nameObject;
  Action<bool> updateCheckpoint;
  Shared<AnimatedState> currentCheckpoint;
};

/// Scales the position and the size of a part of the visuals with the island's width.
class LevelTransform : public ChildComponent<LevelVisuals>, public LevelNode::ILevelSetup {
 public:
  REFLECT(LevelTransform, Component);

  void OnLevelSetup(LevelNode& level) override;
  /// Once only: the visuals apply it early, before they move its part into a layer.
  void Apply(float islandScaling);

  float offset = 1;   ///< How much of the scaling the position takes, 0 to 1.
  float scaling = 0;  ///< How much of it the size takes, 0 to 1.

 private:
  bool applied = false;
};

/// A diamond that turns in quarter steps while the node's island is being made.
class LevelLoading : public ChildComponent<LevelNode>, public LevelNode::ILevelSetup {
 public:
  REFLECT(LevelLoading, Component);

  /// Degrees that the diamond stands turned by at rest.
  static constexpr float kRestAngle = 45;

  void OnLevelSetup(LevelNode& level) override;
  void Update() override;
  /// Runs while the island is made, and rests otherwise.
  void StateChanged();

  float angle = 0;  ///< Degrees turned so far.

 private:
  Ref<LevelNode> node;
};

}  // namespace skerwind
