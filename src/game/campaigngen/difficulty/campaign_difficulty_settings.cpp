/*
 * Copies the listed raider health modifiers into a map by type when the asset is created, and
 * refuses a type that is listed twice.
 */
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"

#include "engine/core/log.h"

namespace skerwind {

DECLARE(CampaignDifficultySettings) {
  FIELDS(levelCount, frontierTarget, totalGold, checkpointCount, checkpointRange,
         shipSpeedMultiplier, waveSpacing, bounty, waves, enemyTypes, itemDifficultyModifier,
         heroDifficultyModifier, eldoradoDifficultyModifier, checkpointDifficultyModifier,
         offshootDifficultyModifier, replenishTimeMultiplier, torchDamage, timerPerArsonist,
         englishHealthModifier, _vikingHealthMultipliers);
}

void CampaignDifficultySettings::OnCreate() {
  dbgName = Name();
  RebuildDictionary();
}

void CampaignDifficultySettings::RebuildDictionary() {
  // Clearing first lets the map be built again after the list changes; otherwise its own earlier
  // entries would count as duplicates.
  vikingHealthMultipliers.clear();
  for (const VikingHealthModMap& entry : _vikingHealthMultipliers) {
    if (!vikingHealthMultipliers.try_emplace(entry.type, entry.healthModifier).second) {
      Fail("The raider type {} is listed twice in {}", EnumName(entry.type), Name());
    }
  }
}

}  // namespace skerwind
