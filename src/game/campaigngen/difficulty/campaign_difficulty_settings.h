#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/curve.h"
#include "game/campaigngen/difficulty/campaign_curve.h"
#include "game/squads/raiders/viking_type.h"

namespace skerwind {

/// Everything that one of the four difficulties changes: the campaign's size, frontier and
/// checkpoints, the raids over its course, what rewards add to a level's difficulty, and what the
/// island's own systems scale while a level is played.
class CampaignDifficultySettings : public Asset {
 public:
  REFLECT(CampaignDifficultySettings, Asset);

  struct VikingHealthModMap {
    REFLECT_FIELDS(VikingHealthModMap, type, healthModifier);
    VikingType type = VikingType::Sword;
    float healthModifier = 1;
  };

  void OnCreate() override;
  std::string ToString() const { return dbgName; }
  /// Throws at a raider type listed twice; the entries before it stay.
  void RebuildDictionary();

  std::string dbgName;
  int levelCount = 60;      ///< Above 7 × the Eldorados, and below about 90.
  int frontierTarget = 40;  ///< About the frontier depth of the far end.
  int totalGold = 400;      ///< What the levels' coin targets add up to.
  int checkpointCount = 2;
  Vec2 checkpointRange{0.4f, 0.6f};  ///< Where along the campaign checkpoints may lie.
  float shipSpeedMultiplier = 1;
  CampaignCurve waveSpacing{20, 22, 20, 22};
  CampaignCurve bounty{20, 22, 120, 160};  ///< Per wave.
  CampaignCurve waves{3, 5, 7, 10};
  CampaignCurve enemyTypes{1, 2, 3, 5};  ///< Kinds of raider in a level.
  float itemDifficultyModifier = 0.3f;
  float heroDifficultyModifier = 0.2f;
  float eldoradoDifficultyModifier = 2;
  float checkpointDifficultyModifier = 1;
  float offshootDifficultyModifier = 2;
  float replenishTimeMultiplier = 1;
  float torchDamage = 0.3f;
  Curve timerPerArsonist;  ///< A house's fire timer rate, by the number of arsonists at it.
  float englishHealthModifier = 1;
  std::vector<VikingHealthModMap> _vikingHealthMultipliers;
  std::map<VikingType, float> vikingHealthMultipliers;  ///< Built from the list.
};

}  // namespace skerwind
