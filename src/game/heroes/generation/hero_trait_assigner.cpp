/*
 * Hands out traits to the heroes of a new campaign, a few steps at a time. AssignTraits gathers
 * the traits nobody holds yet, shuffles them by reward weight and offers one to each of up to two
 * heroes whose levels carry a meta reward. It then shuffles what is left by ordinary weight and
 * gives traits to other heroes until the campaign's limit is reached. A hero's id on a level is
 * used as its index in the roster, so the roster's order must match the ids.
 */
#include "game/heroes/generation/hero_trait_assigner.h"

#include <algorithm>
#include <unordered_map>

#include "game/campaign/level_state.h"
#include "game/foundation/access/resource_list.h"
#include "game/foundation/math/array_extensions.h"
#include "game/foundation/variation/smart_shuffler.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/meta_inventory.h"
#include "game/profile/records/user_save.h"

namespace skerwind {

DECLARE(HeroTraitAssigner) {}

namespace {

bool Contains(const std::vector<Ref<HeroUpgradeDefinition>>& list,
              const HeroUpgradeDefinition& def) {
  return std::ranges::any_of(list, [&](const auto& each) { return each == &def; });
}

}  // namespace

// Negative traits weigh nothing until the caller allows them; high ones are a little rarer than
// normal ones.
float HeroTraitAssigner::GetTraitWeight(const HeroUpgradeDefinition& trait, bool allowNegative,
                                        const std::vector<Ref<HeroUpgradeDefinition>>&) {
  switch (trait.unlockValue) {
    case HeroUpgradeDefinition::UnlockValue::Normal:
      return 1;
    case HeroUpgradeDefinition::UnlockValue::High:
      return 0.75f;
    case HeroUpgradeDefinition::UnlockValue::Negative:
      return allowNegative ? 0.4f : 0;
  }
  Fail("Unknown trait unlock value {}", static_cast<int>(trait.unlockValue));
}

// Harder on high traits than GetTraitWeight, 0.4 against 0.75. A negative trait can be a reward
// only once two traits are unlocked: with one it weighs 0, with two 0.5.
float HeroTraitAssigner::GetMetaRewardWeight(
    const HeroUpgradeDefinition& trait, const std::vector<Ref<HeroUpgradeDefinition>>& unlocked) {
  float weight = 0;
  switch (trait.unlockValue) {
    case HeroUpgradeDefinition::UnlockValue::Normal:
      weight = 1;
      break;
    case HeroUpgradeDefinition::UnlockValue::High:
      weight = 0.4f;
      break;
    case HeroUpgradeDefinition::UnlockValue::Negative:
      weight = unlocked.size() >= 2 ? 0.5f : 0;
      break;
    default:
      Fail("Unknown trait unlock value {}", static_cast<int>(trait.unlockValue));
  }
  // A trait that the player already keeps is no reward.
  return Contains(unlocked, trait) ? 0 : weight;
}

// On failure heroIdx becomes -1, which tells AssignTraits to treat that hero as an ordinary
// candidate. On success the index stays, keeping the hero out of the later round, and the trait
// leaves the pool so that it is not dealt again from there.
bool HeroTraitAssigner::MaybeAssignMetaRewardTrait(
    const std::vector<Shared<HeroDefinition>>& heroes,
    std::vector<Ref<HeroUpgradeDefinition>>& traitDefs,
    const std::vector<Ref<HeroUpgradeDefinition>>& unlocked, int& heroIdx, int traitIdx) {
  if (traitIdx < 0 || traitIdx >= static_cast<int>(traitDefs.size()) ||
      GetMetaRewardWeight(*traitDefs[traitIdx], unlocked) <= 0) {
    heroIdx = -1;
    return false;
  }
  // A campaign with fewer than two reward heroes has nobody to give this one to.
  if (heroIdx < 0 || heroIdx >= static_cast<int>(heroes.size())) {
    heroIdx = -1;
    return false;
  }
  const Ref<HeroUpgradeDefinition> trait = traitDefs[traitIdx];
  HeroDefinition& hero = *heroes[heroIdx];
  hero.SetTrait(*trait);
  hero.propertyBank.SetBool("MetaTrait", true);
  traitDefs.erase(traitDefs.begin() + traitIdx);
  return true;
}

// Takes the first two reward levels in list order and ignores later ones. An index with no such
// level stays -1.
void HeroTraitAssigner::GetMetaHeroIdx(const std::vector<Shared<LevelState>>& levels, int& idx0,
                                       int& idx1) {
  idx0 = idx1 = -1;
  for (const Shared<LevelState>& level : levels) {
    if (!level || !level->metaReward || level->heroId < 0) continue;
    if (idx0 < 0) {
      idx0 = level->heroId;
    } else {
      idx1 = level->heroId;
      return;
    }
  }
}

Routine<> HeroTraitAssigner::OnCampaigCreation(Ref<Campaign> campaign,
                                               std::shared_ptr<ProtoCampaign>) {
  // The routine writes straight into the save's hero list across several steps, so that list must
  // stay in place until it ends. The level states are passed by value, so their list is a copy.
  co_await AssignTraits(&campaign->CampaignSave()->heroes, campaign->CampaignSave()->levelStates);
}

Routine<> HeroTraitAssigner::AssignTraits(std::vector<Shared<HeroDefinition>>* roster,
                                          std::vector<Shared<LevelState>> levels) {
  std::vector<Shared<HeroDefinition>>& heroes = *roster;
  int assigned = 0;
  int metaHeroIdx0 = -1, metaHeroIdx1 = -1;
  GetMetaHeroIdx(levels, metaHeroIdx0, metaHeroIdx1);
  co_yield {};

  // Without a user save nothing counts as unlocked, which also rules out negative traits below.
  const std::vector<Ref<HeroUpgradeDefinition>> unlocked =
      Profile::userSave ? Profile::userSave->inventory->startingTraits
                        : std::vector<Ref<HeroUpgradeDefinition>>();
  std::vector<Ref<HeroUpgradeDefinition>> traitDefs;
  for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList()) {
    if (def->TypeEnum() == HeroUpgradeTypeEnum::Trait) traitDefs.push_back(def);
  }
  co_yield {};

  for (const Shared<HeroDefinition>& hero : heroes) {
    const Ref<HeroUpgradeDefinition> trait =
        SerializableHeroUpgrade::DefinitionOf(hero->traitUpgrade);
    if (!trait) continue;
    const auto found = std::ranges::find(traitDefs, trait);
    // Traits already held leave the pool and use up part of the limit. One held by two heroes is
    // found, and counted, only once.
    if (found != traitDefs.end()) {
      traitDefs.erase(found);
      ++assigned;
    }
  }
  co_yield {};

  std::unordered_map<Ref<HeroUpgradeDefinition>, float> weights;
  ShuffleWeighted(traitDefs, weights, [&](const Ref<HeroUpgradeDefinition>& def) {
    return GetMetaRewardWeight(*def, unlocked);
  });
  // Index 1 goes first because erasing it leaves index 0 in place. From A, B, C the first reward
  // hero gets B, the second gets A, and C remains.
  if (MaybeAssignMetaRewardTrait(heroes, traitDefs, unlocked, metaHeroIdx0, 1)) ++assigned;
  if (MaybeAssignMetaRewardTrait(heroes, traitDefs, unlocked, metaHeroIdx1, 0)) ++assigned;
  co_yield {};

  const bool allowNegative = unlocked.size() > 1;
  ShuffleWeighted(traitDefs, weights, [&](const Ref<HeroUpgradeDefinition>& def) {
    return GetTraitWeight(*def, allowNegative, unlocked);
  });
  co_yield {};

  // Ten heroes allow at most 7 traits, or numTraits if that is lower. Traits held at the start and
  // rewards count too: with four of those, three are left to give. A very small roster gives a
  // limit of zero or less, and the loop below does not run.
  const int maxTraits = std::min(static_cast<int>(heroes.size()) - 2 - 1, numTraits);
  std::vector<int> traitable;
  // Places 0 and 1 belong to the starting heroes, who get nothing in this round.
  for (int position = 2; position < static_cast<int>(heroes.size()); ++position) {
    if (position != metaHeroIdx0 && position != metaHeroIdx1) traitable.push_back(position);
  }
  co_yield {};

  // An empty pool would make the modulo below divide by zero.
  if (traitable.empty() || traitDefs.empty()) co_return;
  SmartShuffler<int> shuffler(traitable);
  for (int j = 0; assigned < maxTraits; ++j, ++assigned) {
    const int position = shuffler.Get();
    // Starts over when the pool is shorter than the need: with three traits, the fourth hero gets
    // the first trait again.
    heroes[position]->SetTrait(*traitDefs[j % traitDefs.size()]);
    co_yield {};
  }
}

}  // namespace skerwind
