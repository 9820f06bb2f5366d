/*
 * Checks how heroes are rolled and what their traits do once applied. Rolling the other heroes and
 * assigning traits draw from the shared random source, so tests seed it first and call Finish to
 * run the work to its end before looking at the list. A starting hero is rolled from a seed of its
 * own, which the call steps on and hands back. The trait tests look definitions up by name and
 * apply them to heroes, agents, or a squad whose manager already holds abilities.
 */
#include <algorithm>
#include <set>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/math/random.h"
#include "game/campaign/level_state.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/heroes/abilities/replenish_ability.h"
#include "game/heroes/banner/flag_pole.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/generation/hero_trait_assigner.h"
#include "game/heroes/hero_generator.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/upgrades/hero_traits.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/units/agent.h"
#include "game/units/stun.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using engine::Random;

class HeroGenerationTest : public test::EngineTest {
 protected:
  HeroGenerationTest() { generator = Make<HeroGeneratorUI>(); }

  static Shared<HeroDefinition> Hero(int id, float hue, std::string name) {
    auto hero = Shared<HeroDefinition>(std::make_shared<HeroDefinition>(id));
    hero->hue = hue;
    hero->nameTerm = std::move(name);
    return hero;
  }

  static Ref<HeroUpgradeDefinition> Upgrade(std::string_view name) {
    const Ref<HeroUpgradeDefinition> found = ResourceList<HeroUpgradeDefinition>::Get(name);
    // A missing definition is reported by name, but the test goes on and the caller still receives
    // the empty reference.
    EXPECT_TRUE(found) << name;
    return found;
  }

  Ref<HeroGeneratorUI> generator;
};

TEST_F(HeroGenerationTest, TheRosterSplitsTheWidestGapOfHuesAndClassesTheLastFour) {
  std::vector<Shared<HeroDefinition>> heroes{Hero(0, 0.1f, "HERO_NAMES/MALE/ALDRIC"),
                                             Hero(1, 0.5f, "HERO_NAMES/MALE/EDWIN")};
  Random::Seed(7);
  generator->RandomizeOtherHeroes(&heroes).Finish();

  ASSERT_EQ(heroes.size(), 10u);
  // From 0.5 to 1.1, the middle fifth, modulo one.
  const float hue = heroes[2]->hue;
  // The gap is 1.1 - 0.5 = 0.6 wide with its middle at 0.8. A fifth of it is 0.12, half to each
  // side, which gives 0.74 to 0.86.
  EXPECT_TRUE((hue >= 0.74f && hue <= 0.86f)) << hue;
  std::set<std::string> names;
  for (size_t i = 0; i < heroes.size(); ++i) {
    EXPECT_EQ(heroes[i]->id, static_cast<int>(i));
    names.insert(heroes[i]->nameTerm);
    // The two heroes handed in were made without a gender, so only the rolled ones must have one.
    EXPECT_TRUE(heroes[i]->propertyBank.TryGetValue("Gender").has_value() || i < 2);
  }
  EXPECT_EQ(names.size(), 10u) << "ten names each avoid a repeat";
  for (int i = 2; i < 6; ++i) EXPECT_FALSE(heroes[i]->classUpgrade) << i;
  // Of the eight rolled heroes the first four stay without a class, and the last four get one at
  // these levels, in this order.
  const int expected[] = {0, 1, 1, 2};
  for (int i = 6; i < 10; ++i) {
    ASSERT_TRUE(heroes[i]->classUpgrade) << i;
    EXPECT_EQ(heroes[i]->classUpgrade->level, expected[i - 6]) << i;
    EXPECT_FALSE(heroes[i]->recruited);
  }
}

TEST_F(HeroGenerationTest, TheSameSeedMakesTheSameRoster) {
  const auto make = [&] {
    std::vector<Shared<HeroDefinition>> heroes{Hero(0, 0.3f, "")};
    // Seeding happens inside the lambda so that both runs start alike. It is done once per run, so
    // the traits go on from wherever the roster left the random source, and a change in the number
    // of draws there shifts them too.
    Random::Seed(99);
    generator->RandomizeOtherHeroes(&heroes).Finish();
    HeroTraitAssigner::AssignTraits(&heroes, {}).Finish();
    std::vector<std::string> print;
    for (const auto& hero : heroes) {
      const auto trait = SerializableHeroUpgrade::DefinitionOf(hero->traitUpgrade);
      // A hero may have no trait, and then adds only name and hue to the print.
      print.push_back(hero->nameTerm + std::to_string(hero->hue) + (trait ? trait->Name() : ""));
    }
    return print;
  };
  EXPECT_EQ(make(), make());
}

TEST_F(HeroGenerationTest, AStartingRollStepsItsSeedUntilNameAndHueStandApart) {
  const RandomGenerator::State before = Random::GetState();
  auto hero = Hero(0, 0, "");
  int seed = 40;
  // The seed goes in by reference and comes back as the one the roll settled on. The flag before
  // it ends up in the property bank as "Deluxe", false here and true in the last roll below.
  generator->RandomizeStartingHero(hero, {}, false, seed, 0, HeroGeneratorUI::All, {});
  EXPECT_EQ(seed, 40) << "a first step of nothing takes the seed as it is";
  EXPECT_EQ(Random::GetState(), before) << "the roll leaves no trace in the shared draws";
  EXPECT_EQ(hero->propertyBank.GetValue("Deluxe"), "false");
  // The fallback given here answers false, so a true can only come from the bank itself.
  EXPECT_TRUE(hero->propertyBank.PickBool("MetaTrait", [] { return false; }));

  // A first roll downwards lands on seed 39; another hero with that very name and hue makes the
  // next roll step on, downwards, until both stand apart.
  auto first = Hero(0, 0, "");
  int at = 40;
  generator->RandomizeStartingHero(first, {}, false, at, -1, HeroGeneratorUI::All, {});
  ASSERT_EQ(at, 39);
  auto twin = Hero(1, first->hue, first->nameTerm);
  auto again = Hero(0, 0, "");
  int down = 40;
  generator->RandomizeStartingHero(again, {}, true, down, -1, HeroGeneratorUI::All, {twin});
  // The first step lands on 39, where the twin has the same name and hue, so 38 is the first seed
  // that could be accepted.
  EXPECT_LE(down, 38);
  // The distance wraps only when the new hue is the lower one: 0.05 against 0.95 gives min(0.9,
  // 0.1) = 0.1, while 0.95 against 0.05 gives 0.9.
  const float d = std::min(std::abs(again->hue - twin->hue), again->hue - twin->hue + 1);
  EXPECT_GE(d, 0.2f);
  EXPECT_NE(again->nameTerm, twin->nameTerm);
  EXPECT_EQ(again->propertyBank.GetValue("Deluxe"), "true");
}

TEST_F(HeroGenerationTest, ARetryStepsOneSeedOnAndTheHueDistanceWrapsOneWayOnly) {
  // What a seed rolls for a hero alone.
  const auto roll = [&](int seed, int ds, const std::vector<Shared<HeroDefinition>>& others) {
    auto hero = Hero(0, 0, "");
    generator->RandomizeStartingHero(hero, {}, false, seed, ds, HeroGeneratorUI::All, others);
    // `seed` is the lambda's own copy, so the pair is how a caller learns where the roll settled.
    return std::pair(hero, seed);
  };
  for (const int ds : {0, -1}) {
    const auto [first, at] = roll(40, ds, {});
    // With a first step of 0 the attempts are 40 and then 41; with -1 they are 39 and then 38.
    EXPECT_EQ(at, 40 + ds);
    // A twin of that roll makes the next attempt one seed further on (upwards after a first step
    // of nothing); when that one stands apart from the twin, it is taken.
    const auto [next, nextAt] = roll(at + (ds < 0 ? -1 : 1), 0, {});
    const float d = std::min(std::abs(next->hue - first->hue), next->hue - first->hue + 1);
    // The comparison below only holds if the second attempt is accepted at once. Should the
    // generator's draws change, this assert points to the choice of seeds and not to the stepping.
    ASSERT_TRUE(next->nameTerm != first->nameTerm && d >= 0.2f) << "pick other seeds";
    const auto [again, againAt] = roll(40, ds, {Hero(1, first->hue, first->nameTerm)});
    EXPECT_EQ(againAt, nextAt) << ds;
    EXPECT_EQ(again->nameTerm, next->nameTerm);
  }
  // Find a seed whose hero alone rolls a hue near the top, and one near the bottom.
  int high = -1, low = -1;
  // The search stops once both seeds are found, or after 400 tries, in which case the asserts
  // below report the one that is missing.
  for (int seed = 0; seed < 400 && (high < 0 || low < 0); ++seed) {
    const float hue = roll(seed, 0, {}).first->hue;
    if (high < 0 && hue > 0.92f) high = seed;
    if (low < 0 && hue < 0.08f) low = seed;
  }
  ASSERT_GE(high, 0);
  ASSERT_GE(low, 0);
  // High over an other just past the wrap counts the long way round, so it is taken...
  const float top = roll(high, 0, {}).first->hue;
  // A hue above 0.92 less 0.9 stays above 0. The distance is min(0.9, 1.9) = 0.9, far over the 0.2
  // required, so the seed does not move.
  EXPECT_EQ(roll(high, 0, {Hero(1, top - 0.9f, "HERO_NAMES/X")}).second, high);
  // ...while low under an other just before the wrap counts the short way, so it is refused.
  const float bottom = roll(low, 0, {}).first->hue;
  // Here the distance is min(0.9, -0.9 + 1) = 0.1, under 0.2, so the seed has to move on. The
  // other hero's odd name keeps a clash of names from being the reason.
  EXPECT_NE(roll(low, 0, {Hero(1, bottom + 0.9f, "HERO_NAMES/X")}).second, low);
}

TEST_F(HeroGenerationTest, TraitsGoToAtMostSevenHeroesAndNeverToTheStartingOnes) {
  std::vector<Shared<HeroDefinition>> heroes{Hero(0, 0.1f, ""), Hero(1, 0.6f, "")};
  // Both starting heroes share a trait: it counts once.
  heroes[0]->SetTrait(*Upgrade("Hero_Trait_Sturdy"));
  heroes[1]->SetTrait(*Upgrade("Hero_Trait_Sturdy"));
  Random::Seed(3);
  generator->RandomizeOtherHeroes(&heroes).Finish();
  HeroTraitAssigner::AssignTraits(&heroes, {}).Finish();
  int traited = 0;
  for (size_t i = 2; i < heroes.size(); ++i) traited += heroes[i]->traitUpgrade ? 1 : 0;
  // Seven less the one trait the starting heroes share leaves six. Counting it once for each of
  // them would leave five.
  EXPECT_EQ(traited, 6);
}

TEST_F(HeroGenerationTest, RewardHeroesGetTraitsWorthARewardAndAMissingOneGetsNothing) {
  std::vector<Shared<HeroDefinition>> heroes;
  for (int i = 0; i < 10; ++i) heroes.push_back(Hero(i, i * 0.1f, ""));
  std::vector<Shared<LevelState>> levels;
  // An id of -1 stands for a reward level without a hero. It is passed over, so the two indices
  // come out as 4 and 7.
  for (int heroId : {-1, 4, 7}) {
    auto level = std::make_shared<LevelState>();
    level->metaReward = true;
    level->heroId = heroId;
    levels.push_back(Shared<LevelState>(level));
  }
  int idx0 = 0, idx1 = 0;
  HeroTraitAssigner::GetMetaHeroIdx(levels, idx0, idx1);
  EXPECT_EQ(idx0, 4);
  EXPECT_EQ(idx1, 7);

  std::vector<Ref<HeroUpgradeDefinition>> traits{Upgrade("Hero_Trait_NoFlee"),
                                                 Upgrade("Hero_Trait_Swift")};
  // A stubborn hero is no reward while the player keeps fewer than two starting traits.
  int hero = 4;
  // The last argument picks the trait by its place in the list: 0 is the stubborn one and is
  // refused, 1 is the swift one and is given.
  EXPECT_FALSE(HeroTraitAssigner::MaybeAssignMetaRewardTrait(heroes, traits, {}, hero, 0));
  // A refusal writes -1 into the index, which is why it is set to 4 again before the next try.
  EXPECT_EQ(hero, -1);
  hero = 4;
  EXPECT_TRUE(HeroTraitAssigner::MaybeAssignMetaRewardTrait(heroes, traits, {}, hero, 1));
  EXPECT_EQ(SerializableHeroUpgrade::DefinitionOf(heroes[4]->traitUpgrade)->Name(),
            "Hero_Trait_Swift");
  // A trait that was given leaves the list, so it cannot be handed out a second time.
  EXPECT_EQ(traits.size(), 1u);
  // With only one reward level the second index is -1: nothing is given and nothing breaks.
  hero = -1;
  traits = {Upgrade("Hero_Trait_Sturdy")};
  EXPECT_FALSE(HeroTraitAssigner::MaybeAssignMetaRewardTrait(heroes, traits, {}, hero, 0));
  EXPECT_EQ(traits.size(), 1u);
}

TEST_F(HeroGenerationTest, TraitWeightsFollowTheirWorth) {
  const auto& giant = *Upgrade("Hero_Trait_Giant");      // High
  const auto& stubborn = *Upgrade("Hero_Trait_NoFlee");  // Negative
  const auto& swift = *Upgrade("Hero_Trait_Swift");      // Normal
  // `two` contains the swift trait itself, so the last check meets a trait that is already kept,
  // and it also has the two entries a stubborn reward asks for.
  const std::vector<Ref<HeroUpgradeDefinition>> none,
      two{Upgrade("Hero_Trait_Swift"), Upgrade("Hero_Trait_Sturdy")};
  EXPECT_FLOAT_EQ(HeroTraitAssigner::GetTraitWeight(swift, false, none), 1);
  EXPECT_FLOAT_EQ(HeroTraitAssigner::GetTraitWeight(giant, false, none), 0.75f);
  EXPECT_FLOAT_EQ(HeroTraitAssigner::GetTraitWeight(stubborn, false, none), 0);
  // The flag alone lifts the stubborn trait from 0 to 0.4; without it such a trait is not to be
  // drawn at all.
  EXPECT_FLOAT_EQ(HeroTraitAssigner::GetTraitWeight(stubborn, true, none), 0.4f);
  EXPECT_FLOAT_EQ(HeroTraitAssigner::GetMetaRewardWeight(giant, none), 0.4f);
  EXPECT_FLOAT_EQ(HeroTraitAssigner::GetMetaRewardWeight(stubborn, two), 0.5f);
  EXPECT_FLOAT_EQ(HeroTraitAssigner::GetMetaRewardWeight(swift, two), 0) << "already kept";
}

TEST_F(HeroGenerationTest, ASturdyUnitIsKnockedAboutLessButHurtAsMuch) {
  const Ref<HeroTraitSturdyComponent> sturdy = Make<HeroTraitSturdyComponent>();
  Attack attack(AttackSettings{3, 10, 4, 5}, Vec3(1, 0, 0), Vec3(0), {}, {}, "");
  sturdy->ModifyAttack(attack);
  // Damage keeps its 3, while the launch has to come out at exactly 0, so a sturdy unit is not
  // thrown at all.
  EXPECT_FLOAT_EQ(attack.damage(), 3);
  EXPECT_FLOAT_EQ(attack.knockback(), 3);
  EXPECT_FLOAT_EQ(attack.stun(), 1);
  EXPECT_FLOAT_EQ(attack.launchImpulse(), 0);
}

TEST_F(HeroGenerationTest, AGiantGrowsWithItsSquadButItsStandardKeepsItsSize) {
  const auto giant = Upgrade("Hero_Trait_Giant").As<HeroTraitGiant>();
  ASSERT_TRUE(giant);
  struct Case {
    int squadLevel;
    float scale, stun;
  };
  // Levels 3 and 9 expect the same numbers, so the growth levels off instead of going on with the
  // squad. Scale rises from 1.175 to 1.25 while the stun multiplier falls from 0.8 to 0.65.
  for (const Case& c : {Case{0, 1.175f, 0.8f}, Case{3, 1.25f, 0.65f}, Case{9, 1.25f, 0.65f}}) {
    // A fresh hero for each case, since growing the same one again could add to the scale it
    // already has.
    const Ref<Agent> hero =
        engine::Instantiate(Assets::FindTemplate("EnglishHero"))->GetComponent<Agent>();
    // Inactive objects are searched as well, so a pole that is switched off in the template is
    // still found.
    const Ref<FlagPole> pole = hero->GetComponentInChildren<FlagPole>(engine::Inactive::Include);
    ASSERT_TRUE(pole);
    // The standard is found by what it is, whatever its object is called.
    pole->sceneObject->SetName("Standard of the squad");
    // Measured in world space before the change: the pole hangs below the hero and would grow with
    // it unless its own scale is brought down in turn.
    const Vec3 worldSize = pole->transform->WorldScale();
    giant->ModifyHeroAgent(*hero, c.squadLevel, "");
    EXPECT_FLOAT_EQ(hero->Scale(), c.scale) << c.squadLevel;
    EXPECT_FLOAT_EQ(hero->GetComponent<Stun>()->stunMultiplier, c.stun) << c.squadLevel;
    const Vec3 after = pole->transform->WorldScale();
    EXPECT_NEAR(after.x, worldSize.x, 1e-5f);
    EXPECT_NEAR(after.y, worldSize.y, 1e-5f);
  }
}

TEST_F(HeroGenerationTest, AGiantTakesTheGiantVoiceOfItsGender) {
  const auto giant = Upgrade("Hero_Trait_Giant").As<HeroTraitGiant>();
  ASSERT_TRUE(giant && giant->maleVoice && giant->femaleVoice);
  // The two voices must differ, or a mix-up of the genders would pass unnoticed.
  ASSERT_NE(giant->maleVoice, giant->femaleVoice);
  const Ref<HeroVoice> own = Assets::Get<HeroVoice>("heroes/voices/VoiceMale1");
  for (const char* gender : {"Female", "Male", ""}) {
    auto hero = Hero(0, 0, "");
    hero->voice = own;
    // The empty case adds no tag at all, and such a hero is expected to keep the voice it had.
    if (*gender) hero->propertyBank.AddTag("Gender", gender);
    giant->OnPurchased(*hero, 0);
    const Ref<HeroVoice> expected = !*gender                        ? own
                                    : std::string(gender) == "Male" ? giant->maleVoice
                                                                    : giant->femaleVoice;
    EXPECT_EQ(hero->voice, expected) << "gender " << gender;
  }
}

TEST_F(HeroGenerationTest, ACheaperUpgradesTraitLivesInTheHeroRecord) {
  auto hero = Hero(0, 0, "");
  // Only the hero is passed in, so the discount has to be kept in its record, with no squad
  // present.
  Upgrade("Hero_Trait_Scholar")->OnAttachedToHero(*hero, 0);
  EXPECT_EQ(hero->discountType, HeroUpgradeTypeEnum::Skill);
  EXPECT_FLOAT_EQ(hero->discount, 0.4f);
}

TEST_F(HeroGenerationTest, DistinguishedValuesFallInTheWidestGap) {
  Random::Seed(1);
  const float two[] = {0.1f, 0.2f};
  const float v = HeroGenerator::GetDistinguisedFloat(two);
  // The widest gap runs from 0.2 round to 1.1, 0.9 wide with its middle at 0.65. A fifth of it is
  // 0.18, which gives 0.56 to 0.74.
  EXPECT_TRUE((v >= 0.56f && v <= 0.74f)) << v;
  const float one[] = {0.7f};
  // A single value leaves the whole circle as the gap, and the answer is the point opposite with
  // no spread: 0.7 + 0.5 = 1.2, which wraps to 0.2.
  EXPECT_NEAR(HeroGenerator::GetDistinguisedFloat(one), 0.2f, 1e-6f);
}

}  // namespace
}  // namespace skerwind

namespace skerwind {
namespace {

/// An ability of limited charges, as an item's is.
class ChargedAbility : public ActiveAbility {
 public:
  REFLECT(ChargedAbility, ActiveAbility);
  // Left empty because these tests change and read charges and cooldowns without setting the
  // ability off.
  void OnConfirmed() override {}
};

DECLARE(ChargedAbility) {}

class TraitsOnSquads : public test::EngineTest {
 protected:
  // The references kept are the ones AddUpgrade returns, cast back so that tests can reach their
  // own fields. Unlike the fixture of the ability tests, this one neither calls Setup nor switches
  // on the squad's states, so it suits tests that apply a trait and read the result without
  // playing time.
  TraitsOnSquads() {
    squad = Make<EnglishSquad>();
    squad->upgradeManager = Make<SquadUpgradeManager>(squad->transform);
    flight = squad->upgradeManager->AddUpgrade(Make<EvacuateAbility>(), 0).As<EvacuateAbility>();
    rest = squad->upgradeManager->AddUpgrade(Make<ReplenishAbility>(), 0).As<ReplenishAbility>();
    bomb = squad->upgradeManager->AddUpgrade(Make<ChargedAbility>(), 0).As<ActiveAbility>();
  }

  static Ref<HeroUpgradeDefinition> Trait(std::string_view name) {
    return ResourceList<HeroUpgradeDefinition>::Get(name);
  }

  Ref<EnglishSquad> squad;
  Ref<EvacuateAbility> flight;
  Ref<ReplenishAbility> rest;
  Ref<ActiveAbility> bomb;
};

TEST_F(TraitsOnSquads, AStubbornHerosSquadCannotFleeAndABelovedOneRestsSooner) {
  Trait("Hero_Trait_NoFlee")->OnAppliedToSquad(*squad, 0);
  ASSERT_TRUE(flight->isBanned());
  EXPECT_EQ(*flight->bannedTooltip, "HERO_TRAITS/NO_FLEE/ABILITY_TOOLTIP");
  // Read after the first trait has been applied, so that the factor of 0.6 belongs to the second
  // one alone.
  const float before = rest->replenishTime;
  Trait("Hero_Trait_Replenish")->OnAppliedToSquad(*squad, 0);
  EXPECT_FLOAT_EQ(rest->replenishTime, before * 0.6f);
}

TEST_F(TraitsOnSquads, ExtraChargesReachOnlyLimitedAbilities) {
  bomb->_chargesPerIsland = 2;
  // Both fields are set because the ability joined the squad with no limit. The allowance alone
  // would make it limited with nothing left to use.
  bomb->_chargesRemaining = 2;
  const float cooldown = bomb->cooldownPeriod();
  // The definition comes from the resource list and is not built by hand, so its own numbers are
  // under test: one more charge and three quarters of the cooldown.
  Trait("Hero_Trait_Tireless")->OnAppliedToSquad(*squad, 0);
  EXPECT_EQ(bomb->chargesRemaining(), 3);
  EXPECT_EQ(bomb->numberCharges(), 2);
  EXPECT_EQ(flight->chargesRemaining(), 0) << "an unlimited ability stays unlimited";
  EXPECT_FLOAT_EQ(bomb->cooldownPeriod(), cooldown * 0.75f);
  EXPECT_FALSE(flight->isBanned()) << "a trait that bans nothing leaves the flight free";
}

TEST_F(TraitsOnSquads, AnOathboundSquadCoolsDownSoonerButMayNotFlee) {
  bomb->_chargesPerIsland = 2;
  bomb->_chargesRemaining = 2;
  const float cooldown = bomb->cooldownPeriod();
  const auto oath = Trait("Hero_Trait_Oathbound").As<HeroTraitAbilityModifier>();
  ASSERT_TRUE(oath);
  // The asserts hold down what the trait must be, a ban on fleeing paid for with a shorter
  // cooldown. The checks after them read the multiplier and the extra charges from the definition,
  // so those can be tuned without touching this test.
  ASSERT_TRUE(oath->banEvac);
  ASSERT_LT(oath->cooldownMultiplier, 1);
  oath->OnAppliedToSquad(*squad, 0);
  EXPECT_TRUE(flight->isBanned());
  EXPECT_FLOAT_EQ(bomb->cooldownPeriod(), cooldown * oath->cooldownMultiplier);
  EXPECT_EQ(bomb->chargesRemaining(), 2 + oath->extraCharges);
}

}  // namespace
}  // namespace skerwind
