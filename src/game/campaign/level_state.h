#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/gameflow/village/house_state.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"

namespace skerwind {

/// Something that a level uses, by the name under which `LevelStateObjectReferences` knows it.
struct LevelObjectReference {
  REFLECT(LevelObjectReference);

  enum class Key { Misc, Enemy, Forest, Grass, ShipList, Tiles, IntroMusic };

  LevelObjectReference() = default;
  LevelObjectReference(Key key, std::string name) : name(std::move(name)), key(key) {}
  LevelObjectReference(Key key, const Object& object) : name(object.Name()), key(key) {}

  std::string ToString() const;

  std::string name;
  Key key = Key::Misc;
};
ENUM_STORED_AS(LevelObjectReference::Key, "Vavuvo.DarovAzizudu.LevelObjectReference+Key");

/// What a save keeps of one level. The fields' names, types and order are the save format.
class LevelState {
 public:
  REFLECT(LevelState);

  enum class CheckpointState : uint8_t {
    None,
    Destroyed,
    Available,
    Saved,    ///< Taken, and since replaced by a newer one.
    Current,  ///< Taken last. Its level is never behind the frontier.
  };

  static constexpr float width2InnerRadius = 0.8f;
  static constexpr float inner2outerRadiusAdd = 3;

  bool Unlocked() const { return unlocked; }
  void SetUnlocked(bool value);

  /// The upgrade that the level rewards, if any.
  Ref<HeroUpgradeDefinition> Item() const { return SerializableHeroUpgrade::DefinitionOf(item); }
  void SetItem(Ref<HeroUpgradeDefinition> value) { item = SerializableHeroUpgrade::Of(value); }

  Vec2 Pos() const { return {posX, posY}; }
  void SetPos(Vec2 pos);
  Vec3 Size() const { return Vec3(width, height, width); }
  float InnerRadius() const { return width * width2InnerRadius; }
  float OuterRadius() const { return InnerRadius() + inner2outerRadiusAdd; }

  /// Its thumbnail's cell in the level atlas, in that atlas's layout units.
  Rect SpriteRect() const;
  void SetSpriteRect(Rect rect);
  int RectMaxX() const { return rectMinX + rectWidth; }
  int RectMaxY() const { return rectMinY + rectHeight; }

  int TotalBounty() const { return wavesCount * bountyPerWave; }
  std::string DbgName() const;
  std::string ToString() const;

  std::string nameTerm;
  int seed = 0;               ///< After each build, the seed that the island generator ended with.
  uint8_t frontierDepth = 0;  ///< The frontier position at which the level falls behind it.
  uint8_t stepsFromStart = 0;
  uint8_t stepsFromEnd = 0;
  uint8_t index = 0;
  uint8_t width = 0;
  uint8_t height = 0;
  uint8_t playCount = 0;
  uint8_t coinCount = 0;   ///< What its houses hold, once the island has been built.
  uint8_t coinTarget = 0;  ///< What they should hold.
  int16_t bountyPerWave = 0;
  uint8_t wavesCount = 0;
  uint8_t minWaveSpacing = 0;
  uint8_t maxWaveSpacing = 0;
  uint8_t relativeDifficulty = 0;  ///< Within the campaign, from 0 to 255.
  bool goodSeed = false;           ///< The island has been built from `seed`.
  bool hasSprite = false;
  bool metaReward = false;                        ///< The player keeps its reward across campaigns.
  std::optional<std::vector<HouseState>> houses;  ///< None until the island is first built.
  int heroId = -1;                                ///< The hero who waits here.
  CheckpointState checkpointState = CheckpointState::None;
  float posX = 0;
  float posY = 0;
  std::vector<int> connections;  ///< Indexes of the levels linked to this one.
  std::vector<LevelObjectReference> objectReferences;
  int rectMinX = 0;
  int rectMinY = 0;
  int rectWidth = 0;
  int rectHeight = 0;

  Event<LevelState&> onUnlocked;

 private:
  void PostLoad();

  bool unlocked = false;
  Shared<SerializableHeroUpgrade> item;
};
ENUM_STORED_AS(LevelState::CheckpointState, "Vavuvo.DarovAzizudu.LevelState+CheckpointState");

}  // namespace skerwind
