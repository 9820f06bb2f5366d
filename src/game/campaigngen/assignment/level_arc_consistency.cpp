/*
 * Picks the contents of each level of a new campaign by running one constraint solver over the
 * same candidates, level after level. The campaign step hands the save and the graph to the level
 * assignment, which loads one level into its fields, lets the solver finish and then copies the
 * payloads of the true candidates into that level's record. Rules and guesses are not passed a
 * level: they read it from the assignment above them, so its fields must be set before a solve and
 * stay put until the results are collected.
 */
#include "game/campaigngen/assignment/level_arc_consistency.h"

#include <cmath>

#include "engine/math/hash.h"
#include "engine/math/noise.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/arc_consistency/arc_consistency_solver.h"
#include "game/campaigngen/arc_consistency/domain.h"
#include "game/campaigngen/assignment/level_assigners.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

using ArcConsistency::ArcConsistencySolver;
using ArcConsistency::Domain;

DECLARE(LevelArcConsistency) {}
DECLARE(CampaignArcConsistency) {}
DECLARE(LevelGuessable) { FIELDS(probability); }
DECLARE(LevelRule) { FIELDS(condition); }
DECLARE(LevelRule1) { FIELDS(condition); }
DECLARE(LevelRuleSum) { FIELDS(min, max); }

namespace {

// Objects with the same name read the same noise, and renaming an object moves it to another
// stretch.
int NameHash(const Component& component) { return HashCode(std::string_view(component.Name())); }

Ref<LevelArcConsistency> NearestAssignment(const Component& component) {
  return component.GetComponentInParent<LevelArcConsistency>(Inactive::Include);
}

/// A level rule judges the domain on its own object, for the level that the nearest assignment
/// is working on, and shifts the noise by its object's name.
template <class Rule>
void SetupOnOwnDomain(Rule& rule) {
  rule.domain = rule.template GetComponent<Domain>();
  ArcConsistency::Arc::NewArc(*rule.domain, rule);
  rule.protoLevel = NearestAssignment(rule);
  rule.hash = NameHash(rule);
}

}  // namespace

float LevelExpression::Evaluate(float height, float width, float index, float fraction, float count,
                                float month, float noise, float enemies, float coinTarget) {
  // The values go in by position, in the order of `kParameters`; a formula would read the wrong
  // number if the two orders drifted apart.
  return EvaluateFloat(std::array<double, 9>{height, width, index, fraction, count, month, noise,
                                             enemies, coinTarget});
}

float LevelExpression::Evaluate(LevelArcConsistency& level, int hash) {
  return Evaluate(static_cast<float>(level.Height()), static_cast<float>(level.Width()),
                  static_cast<float>(level.Index()), level.Fraction(),
                  static_cast<float>(level.count), level.Month(), level.GetNoise(hash),
                  static_cast<float>(level.EnemyCount()), static_cast<float>(level.CoinTarget()));
}

bool LevelExpression1::Evaluate(float height, float width, float index, float fraction, float count,
                                float month, float noise, float enemies, float a) {
  return EvaluateBool(
      std::array<double, 9>{height, width, index, fraction, count, month, noise, enemies, a});
}

bool LevelExpression1::Evaluate(LevelArcConsistency& level, int hash, float a) {
  return Evaluate(static_cast<float>(level.Height()), static_cast<float>(level.Width()),
                  static_cast<float>(level.Index()), level.Fraction(),
                  static_cast<float>(level.count), level.Month(), level.GetNoise(hash),
                  static_cast<float>(level.EnemyCount()), a);
}

Ref<ArcConsistencySolver> LevelArcConsistency::Ac3() {
  // A solver already on the object is preferred; one is added only when none is found, and later
  // calls reuse it.
  if (!ac3) ac3 = GetComponent<ArcConsistencySolver>();
  if (!ac3) ac3 = sceneObject->AddComponent<ArcConsistencySolver>();
  return ac3;
}

const std::vector<Ref<LevelAssigner>>& LevelArcConsistency::Assigners() {
  // A flag rather than an empty list marks the search as done, so finding none is remembered too.
  // Candidates added later are not seen.
  if (!gathered) {
    assigners = GetComponentsInChildren<LevelAssigner>(Inactive::Include);
    gathered = true;
  }
  return assigners;
}

int LevelArcConsistency::Index() const { return levelState ? levelState->index : 0; }
int LevelArcConsistency::Width() const { return levelState ? levelState->width : 0; }
int LevelArcConsistency::Height() const { return levelState ? levelState->height : 0; }
int LevelArcConsistency::CoinTarget() const { return levelState ? levelState->coinTarget : 0; }

float LevelArcConsistency::Fraction() const {
  // The first level is at 0 and the last at 1: with 50 levels, index 49 gives 49 / 49.
  return static_cast<float>(Index()) / static_cast<float>(count - 1);
}

// The campaign runs through one full year from month 4: fraction 0.5 gives 10, about two thirds
// wraps to 0, and 1 is back at 4.
float LevelArcConsistency::Month() const { return std::fmod(Fraction() * 12 + 4, 12.0f); }

float LevelArcConsistency::GetNoise(int id) const {
  const Vec2 pos = levelState ? levelState->Pos() : Vec2(0);
  // The remainder cuts a hash of any size to a shift between about -3.14 and 3.14, along x only.
  const float x =
      std::fmod(static_cast<float>(id), 3.1415927f) + pos.x * noiseScale + noiseOffset.x;
  const float y = pos.y * noiseScale + noiseOffset.y;
  return PerlinNoise(x, y);
}

Routine<> LevelArcConsistency::AssignThingsToCampaign(
    std::shared_ptr<CampaignSave> campaignSave, std::shared_ptr<ProtoCampaign> protoCampaign) {
  const std::vector<Shared<LevelState>>& levels = campaignSave->levelStates;
  count = static_cast<int>(levels.size());
  const int noiseX = Random::Range(-10, 10);
  const int noiseY = Random::Range(-10, 10);
  noiseOffset = Vec2(static_cast<float>(noiseX), static_cast<float>(noiseY));
  // Scales the map so that the last level's x lies 1.4 noise units from the origin; at posX 70 the
  // scale is 0.02.
  noiseScale = levels.empty() ? 1 : 1.4f / levels.back()->posX;
  for (int i = 0; i < count; ++i) {
    levelState = levels.at(i);
    // Node i belongs to level i; `at` throws if the graph has fewer nodes than the save has
    // levels.
    protoLevel = protoCampaign->nodes.at(i);
    Routine<> solve = Ac3()->Resolve();
    while (solve.Step()) co_yield {};
    // Collected now, as the next level is solved on the same domains.
    for (const Ref<LevelAssigner>& assigner : Assigners()) {
      for (LevelObjectReference& reference : assigner->MaybeAssign()) {
        levelState->objectReferences.push_back(std::move(reference));
      }
    }
    co_yield {};
  }
  // From here on the getters that read the level fall back to 0.
  levelState.reset();
}

Routine<> CampaignArcConsistency::OnCampaigCreation(Ref<Campaign> campaign,
                                                    std::shared_ptr<ProtoCampaign> protoCampaign) {
  const Ref<LevelArcConsistency> assignment = LevelArcConsistency::Instance();
  if (!assignment) Fail("No level assignment is loaded, so no level would get raiders or tiles");
  co_await assignment->AssignThingsToCampaign(campaign->CampaignSave(), protoCampaign);
}

void LevelGuessable::OnCreate() { hash = NameHash(*this); }

std::vector<ArcConsistency::Guess> LevelGuessable::GetGuesses() {
  const Ref<LevelArcConsistency> level = NearestAssignment(*this);
  return {{GetComponent<Domain>(), 1, probability.Evaluate(*level, hash)}};
}

void LevelRule::Setup() { SetupOnOwnDomain(*this); }

bool LevelRule::Valid(Domain&, float value) {
  // A condition of 0.5 lets 0 through and stops 1.
  return value <= condition.Evaluate(*protoLevel, hash);
}

void LevelRule1::Setup() { SetupOnOwnDomain(*this); }

bool LevelRule1::Valid(Domain&, float value) {
  return condition.Evaluate(*protoLevel, hash, value);
}

void LevelRuleSum::Setup() {
  ArcRuleEnumerable::Setup();
  protoLevel = NearestAssignment(*this);
  hash = NameHash(*this);
}

bool LevelRuleSum::Valid(Domain& variable, float value) {
  // Both bounds use the same hash, so they see the same noise.
  const float lo = min.Evaluate(*protoLevel, hash);
  const float hi = max.Evaluate(*protoLevel, hash);
  return ArcConsistency::SumWithin(domains, variable, value, lo, hi, false);
}

}  // namespace skerwind
