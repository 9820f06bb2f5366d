#pragma once

#include <memory>
#include <vector>

#include "game/campaign/campaign.h"
#include "game/campaigngen/arc_consistency/arc_rules.h"
#include "game/campaigngen/graph/proto_campaign.h"
#include "game/foundation/access/singleton.h"

namespace skerwind {

class CampaignSave;
class LevelArcConsistency;
class LevelAssigner;
class LevelState;

namespace ArcConsistency {
class ArcConsistencySolver;
}

/// A number over the level being assigned.
struct LevelExpression : InspectorExpressions::ExpressionSerializedOf<LevelExpression> {
  static constexpr std::array kParameters{"height", "width", "index",   "fraction",  "count",
                                          "month",  "noise", "enemies", "coinTarget"};
  float Evaluate(float height, float width, float index, float fraction, float count, float month,
                 float noise, float enemies, float coinTarget);
  static constexpr auto kEvaluator = &LevelExpression::Evaluate;
  /// Over the level that `level` is assigning; `hash` shifts the noise.
  float Evaluate(LevelArcConsistency& level, int hash);
};

/// A condition over the level being assigned and the value `a` under test.
struct LevelExpression1 : InspectorExpressions::ExpressionSerializedOf<LevelExpression1> {
  static constexpr std::array kParameters{"height", "width", "index",   "fraction", "count",
                                          "month",  "noise", "enemies", "a"};
  bool Evaluate(float height, float width, float index, float fraction, float count, float month,
                float noise, float enemies, float a);
  static constexpr auto kEvaluator = &LevelExpression1::Evaluate;
  bool Evaluate(LevelArcConsistency& level, int hash, float a);
};

/// Decides, level by level, which of the candidates below it each level of a new campaign gets:
/// raider kinds, tile sets, forests, styles, music. A candidate is an object with a `DomainBool`
/// and an assigner; the rules below see the level's size, place, season, noise and raider count.
class LevelArcConsistency : public Singleton<LevelArcConsistency> {
 public:
  REFLECT(LevelArcConsistency, Component);

  Routine<> AssignThingsToCampaign(std::shared_ptr<CampaignSave> campaignSave,
                                   std::shared_ptr<ProtoCampaign> protoCampaign);
  /// About 0 to 1, smooth over the map; each caller reads its own shifted copy.
  float GetNoise(int id) const;

  Ref<ArcConsistency::ArcConsistencySolver> Ac3();
  const std::vector<Ref<LevelAssigner>>& Assigners();

  int Index() const;
  int Width() const;
  int Height() const;
  int EnemyCount() const { return protoLevel.enemyTypes; }
  int CoinTarget() const;
  float Fraction() const;
  float Month() const;

  std::shared_ptr<LevelState> levelState;  ///< Only while a campaign is assigned.
  Node protoLevel;
  int count = 50;
  Vec2 noiseOffset{0};
  float noiseScale = 1;

 private:
  Ref<ArcConsistency::ArcConsistencySolver> ac3;
  std::vector<Ref<LevelAssigner>> assigners;
  bool gathered = false;
};

/// The level step of a new campaign.
class CampaignArcConsistency : public CampaignComponent, public Campaign::ICampaignCreator {
 public:
  REFLECT(CampaignArcConsistency, CampaignComponent);

  /// Throws when there is no `LevelArcConsistency` in the loaded scenes.
  Routine<> OnCampaigCreation(Ref<Campaign> campaign,
                              std::shared_ptr<ProtoCampaign> protoCampaign) override;
};

/// Guesses true for the domain on its object, first on the levels where `probability` is highest.
class LevelGuessable : public Component, public ArcConsistency::IGuessable {
 public:
  REFLECT(LevelGuessable, Component);

  void OnCreate() override;
  std::vector<ArcConsistency::Guess> GetGuesses() override;

  LevelExpression probability;
  int hash = 0;
};

/// Forbids each value of the domain on its object that is above `condition` for the level: below 1
/// forbids true, below 0 forbids both.
class LevelRule : public ArcConsistency::ArcRule {
 public:
  REFLECT(LevelRule, ArcRule);

  void Setup() override;
  bool Valid(ArcConsistency::Domain& variable, float value) override;

  LevelExpression condition;
  Ref<ArcConsistency::Domain> domain;
  Ref<LevelArcConsistency> protoLevel;
  int hash = 0;
};

/// Keeps each value of the domain on its object for which `condition` holds on the level.
class LevelRule1 : public ArcConsistency::ArcRule {
 public:
  REFLECT(LevelRule1, ArcRule);

  void Setup() override;
  bool Valid(ArcConsistency::Domain& variable, float value) override;

  LevelExpression1 condition;
  Ref<ArcConsistency::Domain> domain;
  Ref<LevelArcConsistency> protoLevel;
  int hash = 0;
};

/// The gathered domains add up to between `min` and `max` for the level. Every combination is
/// tried, so keep its groups near ten.
class LevelRuleSum : public ArcConsistency::ArcRuleEnumerable {
 public:
  REFLECT(LevelRuleSum, ArcRuleEnumerable);

  void Setup() override;
  bool Valid(ArcConsistency::Domain& variable, float value) override;

  LevelExpression min;
  LevelExpression max;
  Ref<LevelArcConsistency> protoLevel;
  int hash = 0;
};

}  // namespace skerwind
