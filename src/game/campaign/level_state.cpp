/*
 * Defines how a level's record is stored, described and checked. The registration fixes the stored
 * names and their order, and has PostLoad run after a restore, where island sizes are checked
 * against their limits and an absent coin target is filled in. Unlocking goes through SetUnlocked,
 * which tells listeners when a locked level opens.
 */
#include "game/campaign/level_state.h"

#include "engine/core/log.h"
#include "engine/text/localization.h"
#include "game/campaigngen/graph/island_size_field.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"

namespace skerwind {
namespace {

/// For saves from before levels had a target of their own.
constexpr uint8_t kFallbackCoinTarget = 7;

}  // namespace

DECLARE(LevelObjectReference) {
  declare.StoredAs("Vavuvo.DarovAzizudu.LevelObjectReference");
  FIELDS(name, key);
}

std::string LevelObjectReference::ToString() const {
  return fmt::format("{} - {}", name, EnumName(key));
}

DECLARE(LevelState) {
  declare.StoredAs("Vavuvo.DarovAzizudu.LevelState");
  FIELDS(nameTerm, seed, frontierDepth, stepsFromStart, stepsFromEnd, index, width, height,
         playCount, coinCount, coinTarget, bountyPerWave, wavesCount, minWaveSpacing,
         maxWaveSpacing, relativeDifficulty, goodSeed, hasSprite);
  // The stored name differs from the member's, so renaming the member must leave this string as it
  // is.
  declare.Field("_unlocked", &Self::unlocked);
  FIELDS(metaReward);
  declare.Field("houses", &Self::houses).SavedAsArray();
  declare.Field("_item", &Self::item);
  FIELDS(heroId, checkpointState, posX, posY, connections, objectReferences, rectMinX, rectMinY,
         rectWidth, rectHeight);
  declare.AfterRestore(&Self::PostLoad);
}

void LevelState::SetUnlocked(bool value) {
  // The exchange returns the old value, so only a step from false to true raises the event. The
  // flag is already set when listeners run.
  if (std::exchange(unlocked, value) != value && value) onUnlocked(*this);
}

void LevelState::SetPos(Vec2 pos) {
  posX = pos.x;
  posY = pos.y;
}

Rect LevelState::SpriteRect() const { return Rect(rectMinX, rectMinY, rectWidth, rectHeight); }

void LevelState::SetSpriteRect(Rect rect) {
  // Fractions are dropped, so a width of 12.9 is kept as 12.
  rectMinX = TruncateToInt(rect.x);
  rectMinY = TruncateToInt(rect.y);
  rectWidth = TruncateToInt(rect.width);
  rectHeight = TruncateToInt(rect.height);
}

std::string LevelState::DbgName() const { return Localization::Translate(nameTerm); }

std::string LevelState::ToString() const {
  std::string text = fmt::format("{}:  {}/{} coins", DbgName(), coinCount, coinTarget);
  // Hero 0 is a real hero; only negative ids mean none.
  if (heroId >= 0) text += fmt::format(", hero[{}]", heroId);
  if (Item()) text += ", " + Item()->DbgName();
  if (checkpointState != CheckpointState::None) text += ", Checkpoint " + EnumName(checkpointState);
  return text;
}

void LevelState::PostLoad() {
  // The island is solved cell by cell from these, so a damaged size must not get that far.
  using Sizes = IslandSizeField;
  if (width < Sizes::minWidth || width > Sizes::maxWidth || height < Sizes::minHeight ||
      height > Sizes::maxHeight) {
    Fail("level {} has the island size {} by {}", index, width, height);
  }
  if (coinTarget == 0) coinTarget = kFallbackCoinTarget;
}

}  // namespace skerwind
