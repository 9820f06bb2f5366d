/*
 * Exercises the drawn side of a hero: composing a look from a library of parts, changing its
 * soldier, level and living state, and reading back the pictures made from it. The usual path is
 * that NewHero makes the record, a trait may be set on it, Compose builds a MonoHero from it, and
 * Kept or the sprites show the result. Picks are written into the hero's property bank, so
 * composing from that bank repeats them. The global random stream is shared, and is reseeded where
 * a test must rule it out.
 */
#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/shader_globals.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/serial/serializer.h"
#include "game/campaign/campaign.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/banner/flag_mesh.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/hero_generator.h"
#include "game/heroes/look/hero_parts.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/grail_upgrade_definition.h"
#include "game/heroes/upgrades/hero_traits.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/psd_group.h"
#include "game/render/sheets/agent_texture_baker.h"
#include "game/render/sheets/composed_sprite.h"
#include "game/render/sheets/sheet.h"
#include "game/render/units/sprite_animator.h"
#include "game/units/agent.h"
#include "game/units/attack.h"
#include "game/units/melee/spear.h"
#include "game/units/ranged/archery.h"
#include "game/units/swordsman.h"
#include "support/drawing_test.h"
#include "support/near.h"

namespace skerwind {
namespace {

/// Composing draws, so the looks have a device to draw with.
class HeroLook : public test::DrawingTest {
 protected:
  /// The generator's scene holds the library of parts that looks are composed from.
  HeroLook() {
    engine::Scenes::Load("HeroGeneration");
    // Read after the load, so that it is the instance of the scene just loaded. Compose copes with
    // a missing generator by passing no swap source, but the tests that call Setup themselves
    // dereference it.
    generator = HeroGeneratorUI::instance;
  }

  // Even ids are male and odd ones female, so tests that loop over ids cover both. The colour is
  // the same for every id, and the pixel tests lean on it being clearly red.
  Shared<HeroDefinition> NewHero(int id) {
    auto hero = Shared<HeroDefinition>(std::make_shared<HeroDefinition>(id));
    hero->SetColor(Color(0.7f, 0.2f, 0.3f, 1));
    // Generation settles the gender before the look is composed, as a campaign does.
    hero->propertyBank.AddTag("Gender", id % 2 ? "Female" : "Male");
    return hero;
  }

  // Traits have to be on the hero before this call, because the upgrades held at this moment are
  // the ones handed to Setup. The last argument turns on cropping of the pictures; the test
  // without cropping builds its look by hand for that reason.
  Ref<MonoHero> Compose(const Shared<HeroDefinition>& hero, int seed) {
    const Ref<MonoHero> look =
        Instantiate(Assets::FindTemplate("MonoHero"))->GetComponent<MonoHero>();
    look->Setup(hero, hero->Upgrades(), generator ? generator->swapSource : nullptr, seed, true);
    return look;
  }

  Ref<HeroGeneratorUI> generator;

  /// The parts that the look kept, with the colours they were given.
  static std::vector<std::string> Kept(const MonoHero& look) {
    // Walks the active children in order, so two lists are equal when the same parts stand in the
    // same order. Of the colour it keeps the red channel alone, and a group without a renderer
    // counts as 0.
    std::vector<std::string> kept;
    for (const Ref<PsdGroup>& group : look.GetComponentsInChildren<PsdGroup>()) {
      const Ref<SpriteRenderer> renderer = group->GetComponent<SpriteRenderer>();
      kept.push_back(
          fmt::format("{} {}", group->Name(), renderer ? Color32(renderer->color).r : 0));
    }
    return kept;
  }
};

TEST_F(HeroLook, TheSameSeedGivesTheSameLookAndTheBankRepeatsIt) {
  ASSERT_TRUE(generator && generator->swapSource) << "the generator maps its library of parts";
  const auto first = NewHero(0), second = NewHero(0);
  Random::Seed(5);
  const Ref<MonoHero> a = Compose(first, 41);
  Random::Seed(5);
  const Ref<MonoHero> b = Compose(second, 41);
  EXPECT_EQ(Kept(*a), Kept(*b));
  EXPECT_EQ(first->propertyBank.GetPrint(), second->propertyBank.GetPrint());
  EXPECT_TRUE(first->propertyBank.TryGetValue("Gender"));

  // From the bank alone, whatever the stream holds, the picks and colours come back.
  const auto reloaded = NewHero(0);
  // Replaces the whole bank, including the gender that NewHero wrote. With the stream at 999
  // instead of 5, an equal result can come from the bank and the seed but not from the stream.
  reloaded->propertyBank = first->propertyBank;
  Random::Seed(999);
  const Ref<MonoHero> c = Compose(reloaded, 41);
  EXPECT_EQ(Kept(*a), Kept(*c));

  std::set<std::vector<std::string>> looks;
  for (int seed = 0; seed < 12; ++seed) looks.insert(Kept(*Compose(NewHero(seed), seed)));
  // Twelve seeds must give at least nine different looks, which leaves room for up to three
  // repeats by chance.
  EXPECT_GT(looks.size(), 8u) << "seeds vary the look";
}

TEST_F(HeroLook, AHeroLooksTheSameAfterASaveAndALoad) {
  auto save = std::make_shared<CampaignSave>();
  const auto hero = NewHero(4);
  // Set before the look is composed and before the save is written, so the trait shapes the first
  // look and travels with the record.
  hero->SetTrait(*ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_ExtraArmor"));
  save->heroes.push_back(hero);
  Random::Seed(12);
  const std::vector<std::string> before = Kept(*Compose(hero, 30));

  const auto loaded = engine::Deserialize<CampaignSave>(engine::Serialize(*save));
  ASSERT_EQ(loaded->heroes.size(), 1u);
  // A different stream from the 12 used before saving: a pick that was drawn afresh instead of
  // read from the saved bank would show up as a difference.
  Random::Seed(777);
  EXPECT_EQ(Kept(*Compose(loaded->heroes.front(), 30)), before);
}

TEST_F(HeroLook, ATraitChangesEachSoldierTemplateOnce) {
  const auto hero = NewHero(2);
  const Ref<MonoHero> look = Compose(hero, 9);
  const Ref<Agent> militia = Assets::FindTemplate("Militia")->GetComponent<Agent>();
  look->SetMinionPrefab(militia);
  // Read from the look's own copy of the militia before the trait touches it. The value after the
  // trait, kept in changed, is the yardstick for the rest of the test: a factor applied twice
  // would overshoot it, and one forgotten on a new copy would fall back to this base.
  const float base = look->minionPrefab()->maxSpeed;
  const auto swift = ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_Swift");
  // The trait is attached to the look directly and isn't among the hero's upgrades. The new copies
  // below therefore get their change from what the look remembers, not from the upgrades that
  // MakeHero is given.
  swift->OnAttachedToMonoHero(*look, 0);
  const float changed = look->minionPrefab()->maxSpeed;
  EXPECT_GT(changed, base);
  // A class change makes a new copy: it gets the change once, and recomposing adds nothing.
  for (int change = 0; change < 2; ++change) {
    look->SetMinionPrefab(militia);
    look->MakeHero(hero->propertyBank, hero->Upgrades(), true);
    EXPECT_FLOAT_EQ(look->minionPrefab()->maxSpeed, changed);
  }
  // A replayed level brings back the hero's record and spawns the squad again from the template.
  const auto replayed = engine::Deserialize<HeroDefinition>(engine::Serialize(*hero));
  look->RelinkHeroDef(Shared<HeroDefinition>(replayed));
  for (int spawn = 0; spawn < 2; ++spawn) {
    look->MakeHero(replayed->propertyBank, replayed->Upgrades(), true);
    const Ref<Agent> soldier = Instantiate(look->minionPrefab());
    EXPECT_FLOAT_EQ(soldier->maxSpeed, changed);
  }
}

TEST_F(HeroLook, EachStatsTraitChangesItsOwnWeaponOnceAndASturdyPikeHitsHarder) {
  // What a trait may change on a soldier template, read from a copy of it.
  struct Stats {
    std::vector<float> armour, sword;
    std::vector<AttackSettings> spear, arrows;
    std::vector<float> cooldowns, spreads, holds;
  };
  // A component the soldier lacks leaves its list empty, and two empty lists compare equal. That
  // lets one set of checks serve swordsmen, bowmen and pikemen alike, but it also means that those
  // checks can pass without having compared anything.
  const auto read = [](const Agent& agent) {
    Stats stats;
    if (const auto armour = agent.GetComponent<Armor>()) stats.armour = armour->armor;
    if (const auto sword = agent.GetComponent<Swordsman>()) stats.sword = sword->damageLevels;
    if (const auto spear = agent.GetComponent<Spear>()) stats.spear = spear->attackSettings;
    if (const auto archery = agent.GetComponent<Archery>()) {
      for (const auto& settings : archery->_archerySettings) {
        stats.arrows.push_back(settings.attackSettings);
        stats.cooldowns.push_back(settings.cooldown);
        stats.spreads.push_back(settings.spread);
        stats.holds.push_back(settings.holdTime);
      }
    }
    return stats;
  };
  const auto times = [](std::vector<float> values, float by) {
    for (float& value : values) value *= by;
    return values;
  };
  const auto timesAttack = [](std::vector<AttackSettings> values, AttackSettings by) {
    for (AttackSettings& value : values) value = value * by;
    return values;
  };
  struct Case {
    const char* trait;
    const char* soldier;
  };
  for (const Case& c : std::vector<Case>{{"Hero_Trait_ExtraArmor", "EnglishInfantry"},
                                         {"Hero_Trait_SwordMaster", "EnglishInfantry"},
                                         {"Hero_Trait_Marksman", "EnglishBowman"},
                                         {"Hero_Trait_PikeMaster", "EnglishPikeman"},
                                         {"Hero_Trait_Sturdy", "EnglishPikeman"}}) {
    const auto hero = NewHero(3);
    const Ref<MonoHero> look = Compose(hero, 3);
    const Ref<Agent> soldier = Assets::FindTemplate(c.soldier)->GetComponent<Agent>();
    ASSERT_TRUE(soldier) << c.soldier;
    const Stats before = read(*soldier);
    const auto trait = ResourceList<HeroUpgradeDefinition>::Get(c.trait);
    // Attached before the soldier is set, so the trait has to reach templates that the look
    // receives later. The expected values are worked out from the untouched asset in before, which
    // also shows that a second copy doesn't start from an already changed first one.
    trait->OnAttachedToMonoHero(*look, 0);
    // Twice, as a class change and a replay both make a new copy: each gets the change once.
    for (int copy = 0; copy < 2; ++copy) {
      look->SetMinionPrefab(soldier);
      const Stats after = read(*look->minionPrefab());
      // The cast is null for a trait of another class, here the sturdy one. That trait has no
      // multipliers to read, so its effect is checked as numbers: knockback times 1.25, damage as
      // it was, and a component added to the soldier.
      if (const auto stats = trait.As<HeroTraitStatsModifier>()) {
        EXPECT_EQ(after.armour, times(before.armour, stats->armorMultiplier)) << c.trait;
        EXPECT_EQ(after.sword, times(before.sword, stats->swordsmanAttackMultiplier.damage))
            << c.trait;
        EXPECT_EQ(after.spear, timesAttack(before.spear, stats->spearAttackMultiplier)) << c.trait;
        const auto& bow = stats->archerySettingsMultiplier;
        EXPECT_EQ(after.arrows, timesAttack(before.arrows, bow.attackSettings)) << c.trait;
        EXPECT_EQ(after.cooldowns, times(before.cooldowns, bow.cooldown)) << c.trait;
        EXPECT_EQ(after.spreads, times(before.spreads, bow.spread)) << c.trait;
        EXPECT_EQ(after.holds, times(before.holds, bow.holdTime)) << c.trait;
      } else {
        ASSERT_FALSE(after.spear.empty());
        for (size_t i = 0; i < after.spear.size(); ++i) {
          EXPECT_FLOAT_EQ(after.spear[i].knockback, before.spear[i].knockback * 1.25f);
          EXPECT_FLOAT_EQ(after.spear[i].damage, before.spear[i].damage);
        }
        EXPECT_TRUE(look->minionPrefab()->GetComponent<HeroTraitSturdyComponent>());
      }
    }
    // Something changed at all: a trait of ones would pass the checks above.
    const Stats after = read(*look->minionPrefab());
    // Arrows, spreads and holds don't count as a change here, so a trait that altered nothing but
    // those would fail and need its list added.
    EXPECT_TRUE(after.armour != before.armour || after.sword != before.sword ||
                after.spear != before.spear || after.cooldowns != before.cooldowns)
        << c.trait;
  }
}

TEST_F(HeroLook, ANewSoldierWearsTheSoldierSpriteEvenBeforeItWasDrawn) {
  const Ref<MonoHero> look = Compose(NewHero(5), 13);
  const Ref<Agent> militia = Assets::FindTemplate("Militia")->GetComponent<Agent>();
  // Changing the soldier marks the sprite dirty; the new soldier still gets the fresh drawing.
  look->SetMinionPrefab(militia);
  const auto animator =
      look->minionPrefab()->GetComponentInChildren<SpriteAnimator>(Inactive::Include);
  ASSERT_TRUE(animator);
  // CurrentSprite hands over the sprite without drawing it, so the dirty mark survives to be
  // checked. Calling agentSpriteMinion draws, which clears the mark, and returns the same object;
  // that is why an animator that already holds it needn't be told.
  ASSERT_TRUE(look->agentSpriteMinionGen->CurrentSprite());
  EXPECT_EQ(animator->sprite2, look->agentSpriteMinionGen->CurrentSprite());
  // The new picture leaves the sprite to be drawn again, into the same sprite.
  EXPECT_TRUE(look->agentSpriteMinionGen->IsDirty());
  EXPECT_EQ(look->agentSpriteMinion(), animator->sprite2);
  EXPECT_FALSE(look->agentSpriteMinionGen->IsDirty());
}

TEST_F(HeroLook, ComposingTheSameObjectAgainDoesNotDrift) {
  const auto hero = NewHero(3);
  const Ref<MonoHero> look = Compose(hero, 7);
  ASSERT_TRUE(look->SrcHead());
  const Vec3 position = look->SrcHead()->LocalPosition(), scale = look->SrcHead()->LocalScale();
  const std::vector<std::string> kept = Kept(*look);
  for (int again = 0; again < 3; ++again) {
    // Each composition swaps in a fresh head, placed as the first was.
    look->MakeHero(hero->propertyBank, hero->Upgrades(), true);
    // Compared exactly. This hero is female, whose head is shifted by -0.1; if the shift were
    // added to the old head instead of a fresh one, three more compositions would bring it to
    // -0.4.
    EXPECT_EQ(look->SrcHead()->LocalPosition(), position);
    EXPECT_EQ(look->SrcHead()->LocalScale(), scale);
    EXPECT_EQ(Kept(*look), kept);
  }
}

TEST_F(HeroLook, TheLivingLookSwitchesOnceAndGreysAMemorial) {
  const auto hero = NewHero(1);
  const Ref<MonoHero> look = Compose(hero, 2);
  EXPECT_EQ(look->GetLivingState(), MonoHero::LivingState::Alive);
  // The first argument says whether the hero lives, the second whether a dead one is shown as a
  // memorial. The work is done by stepping the routine, so a caller must step or finish it for the
  // look to change.
  Routine<> unchanged = look->UpdateAliveSprite(true, false);
  EXPECT_FALSE(unchanged.Step()) << "already alive: no step";
  look->UpdateAliveSprite(false, true).Finish();
  EXPECT_EQ(look->GetLivingState(), MonoHero::LivingState::Memorial);
  EXPECT_EQ(look->GetColor("Skin").color, Color(0.9f, 0.9f, 0.9f, 1));
  EXPECT_EQ(look->GetColor("DimPattern").color.a, 0.5f);
  // The gilding is left out of the greying. The pattern isn't recoloured in this check either; its
  // alpha goes to half, and a revival has to bring that back to 1.
  EXPECT_NE(look->GetColor("Guilded").color, Color(0.9f, 0.9f, 0.9f, 1));
}

TEST_F(HeroLook, TheGrailTakesTheMemorialOffThePortraitAtOnce) {
  const auto hero = NewHero(1);
  const Ref<MonoHero> look = Compose(hero, 2);
  // The upgrade is given the hero alone, so this link is its way to the portrait.
  hero->monoHero = look;
  hero->recruited = true;
  hero->SetAlive(false);
  look->UpdateAliveSprite(false, true).Finish();
  GrailUpgradeDefinition grail;
  // Called directly, past the price and the availability check, and nothing is stepped before the
  // checks below. The upgrade itself must bring the routine to its end, or the portrait would
  // still be a memorial here.
  grail.OnPurchased(*hero, 0);
  EXPECT_TRUE(hero->Alive());
  EXPECT_EQ(look->GetLivingState(), MonoHero::LivingState::Alive);
  EXPECT_EQ(look->GetColor("DimPattern").color.a, 1);
}

TEST_F(HeroLook, LevelPartsShowOnlyWithinTheirLevels) {
  const auto part = Make<HeroLevelDependent>();
  // The lower bound is exclusive: with 1 the part is hidden at level 1 and first shows at level 2.
  // The upper bound is left at its default, which still admits level 4.
  part->minLevel = 1;
  for (const auto& [level, shown] :
       std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}, {3, true}, {4, true}}) {
    part->SetLevel(level);
    EXPECT_EQ(part->sceneObject->IsActiveSelf(), shown) << level;
  }
}

TEST_F(HeroLook, RerollingTheSameObjectVariesAndKeepsTheLevelRanges) {
  // As the new-game card does: one object, composed again from a fresh bank at every roll.
  const auto hero = NewHero(0);
  const Ref<MonoHero> look = Compose(hero, 1);
  const auto ranges = [&] {
    std::vector<std::pair<int, int>> found;
    for (const auto& part :
         look->agentSpriteHeroGen->GetComponentsInChildren<HeroLevelDependent>(Inactive::Include)) {
      // Hidden parts are included, as a part outside its levels is inactive and would otherwise
      // drop out of the list. The first list is taken after one composition, so it already holds
      // the early showing; an adjustment repeated at each roll would move the bounds further every
      // time.
      found.emplace_back(part->minLevel, part->maxLevel);
    }
    return found;
  };
  const auto commander = ranges();
  ASSERT_FALSE(commander.empty());
  std::set<std::vector<std::string>> looks;
  for (int roll = 2; roll < 14; ++roll) {
    // Without clearing, the bank would give back the previous picks and the rolls would look
    // alike. Gender is then put back by hand, female for rolls 3, 6, 9 and 12.
    hero->propertyBank.Clear();
    hero->propertyBank.AddTag("Gender", roll % 3 ? "Male" : "Female");
    look->Setup(hero, hero->Upgrades(), generator->swapSource, roll, true);
    looks.insert(Kept(*look));
    EXPECT_EQ(ranges(), commander) << "the commander shows level parts one level early, once";
  }
  // At least ten of the twelve rolls must differ.
  EXPECT_GT(looks.size(), 9u) << "rerolls still vary";
}

TEST_F(HeroLook, RerollsLeaveTheLooksListsAsOneRollDid) {
  const auto hero = NewHero(1);
  const Ref<MonoHero> look = Compose(hero, 1);
  // Counts what is registered with the look: subscribers to four colours and parts under four
  // tags. A part that was swapped out but stayed registered would make these numbers grow with
  // each roll.
  const auto lists = [&] {
    std::vector<size_t> sizes;
    for (const char* key : {"Banner", "Skin", "Hair", "Steel"})
      sizes.push_back(static_cast<size_t>(look->GetColor(key).SubscriberCount()));
    for (const char* tag : {"Alive", "Dead", "Blood", "Hero"})
      sizes.push_back(look->TaggedCount(tag));
    return sizes;
  };
  // Every roll draws a fresh bank; the same seed at the end makes the same parts as the first.
  RunFrames();
  const auto once = lists();
  // Guards the comparison at the end, which would prove nothing if no part had subscribed at all.
  ASSERT_GT(once.front(), 0u);
  for (int roll = 2; roll < 12; ++roll) {
    hero->propertyBank.Clear();
    hero->propertyBank.AddTag("Gender", "Female");
    look->Setup(hero, hero->Upgrades(), generator->swapSource, roll, true);
    // The card rolls at most once a frame; what a roll swapped out is gone by the next.
    RunFrames();
  }
  hero->propertyBank.Clear();
  // Hero 1 is female, so together with seed 1 this repeats the conditions of the first
  // composition; other parts could have other counts with nothing left behind.
  hero->propertyBank.AddTag("Gender", "Female");
  look->Setup(hero, hero->Upgrades(), generator->swapSource, 1, true);
  RunFrames();
  EXPECT_EQ(lists(), once);
}

TEST_F(HeroLook, PortraitsKeepToTheirCardsAndAGiantStandsTaller) {
  const auto giant = ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_Giant");
  for (int seed = 0; seed < 8; ++seed) {
    const auto plainHero = NewHero(seed);
    const Ref<MonoHero> plain = Compose(plainHero, seed);
    const auto tallHero = NewHero(seed);
    tallHero->SetTrait(*giant);
    const Ref<MonoHero> tall = Compose(tallHero, seed);
    // The two heroes share id and seed and differ by the trait, so the difference in size and
    // height is the trait's doing.
    EXPECT_GT(tall->SrcHead()->WorldScale().x, plain->SrcHead()->WorldScale().x * 1.1f);
    EXPECT_GT(tall->SrcHead()->Position().y, plain->SrcHead()->Position().y);

    // The card, in the portrait's pixels.
    const ComposedSprite& portrait = *tall->iconBackgroundGen;
    Rect card;
    for (const auto& group : portrait.GetComponentsInChildren<PsdGroup>()) {
      if (group->Name() == "Back") card = group->innerRect;
    }
    // The group's rectangle is in world units, while the pictures' rectangles below are in pixels.
    // The check that follows also fails if no group named Back was found.
    card = Rect(card.Min() * portrait.pixelsPerUnit, card.Size() * portrait.pixelsPerUnit);
    ASSERT_GT(card.width, 0);
    // Nothing of a portrait, the giant's or another's, is drawn in its margins beside or above
    // the card (whose border is drawn a few pixels beyond the card's rectangle)...
    for (const Ref<MonoHero>& look : {plain, tall}) {
      const Ref<Sprite> picture = look->iconBackground();
      const auto sheet = picture->GetTexture().As<engine::PixelTexture>();
      ASSERT_TRUE(sheet);
      const Rect texels = picture->TextureRect();
      const Vec2 corner = look->iconBackgroundGen->rect().Min();
      // Moves the card from the portrait's pixels to those of the cropped picture, whose corner is
      // the origin there, and widens it by 4 for the border. With a card starting at 10 and a
      // corner at 2, the inside starts at 10 - 2 - 4 = 4.
      const Rect inside =
          Rect::FromMinMax(card.Min() - corner - Vec2(4), card.Max() - corner + Vec2(4));
      int drawn = 0;
      for (int y = 0; y < static_cast<int>(texels.height); ++y) {
        for (int x = 0; x < static_cast<int>(texels.width); ++x) {
          // Pixels are tested at their centres. Rows below the card are skipped as well, so what
          // is counted lies beside or above it.
          if (inside.Contains(Vec2(x, y) + 0.5f) || y + 0.5f < inside.YMin()) continue;
          drawn += sheet->GetImage()
                       .At(static_cast<int>(texels.x) + x, static_cast<int>(texels.y) + y)
                       .a > 0;
        }
      }
      EXPECT_EQ(drawn, 0) << seed << (look == tall ? " giant" : "");
    }
    // ...and what the overlay draws over the frame lies on the card, for giants and the rest.
    for (const Ref<MonoHero>& look : {plain, tall}) {
      const Rect overlay = look->iconHeadGen->rect();
      // An overlay at most two pixels wide has next to nothing to place, so it is passed over.
      if (overlay.width <= 2) continue;
      EXPECT_GE(overlay.XMin(), card.XMin()) << seed;
      EXPECT_LE(overlay.XMax(), card.XMax()) << seed;
      EXPECT_GE(overlay.YMin(), card.YMin()) << seed;
      EXPECT_LE(overlay.YMax(), card.YMax()) << seed;
    }
  }
}

TEST_F(HeroLook, TheHeadIsLiftedByGenderAndAGiantsStandsWhereItsOwn) {
  const auto giant = ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_Giant");
  struct Case {
    const char* gender;
    bool tall;
    Vec3 position;
    float scale;
  };
  // (The swap settles a missing gender before the head is lifted.)
  for (const Case& c : std::vector<Case>{{"Male", false, {0, 0.05f, 0}, 1},
                                         {"Female", false, {0, -0.1f, 0}, 1},
                                         {"Female", true, {0.26f, 0.7f, 0}, 1.15f},
                                         {"", true, {0.26f, 0.7f, 0}, 1.15f}}) {
    const auto hero = NewHero(0);
    // Removes the gender NewHero gave to hero 0, so that each case decides its own. The giant's
    // position and scale replace the lift by gender instead of adding to it: a female giant stands
    // at 0.7, not at 0.6.
    hero->propertyBank.Clear();
    if (*c.gender) hero->propertyBank.AddTag("Gender", c.gender);
    if (c.tall) hero->SetTrait(*giant);
    const Ref<MonoHero> look = Compose(hero, 4);
    EXPECT_TRUE(test::Near(look->SrcHead()->LocalPosition(), c.position)) << c.gender << c.tall;
    EXPECT_NEAR(look->SrcHead()->LocalScale().x, c.scale, 0.01f) << c.gender << c.tall;
  }
}

TEST_F(HeroLook, WithoutCroppingTheOverlayAndTheBannerKeepTheirRectangles) {
  const auto hero = NewHero(1);
  const Ref<MonoHero> look =
      Instantiate(Assets::FindTemplate("MonoHero"))->GetComponent<MonoHero>();
  // Taken from the untouched template before Setup, as these are the rectangles that an uncropped
  // composition must leave alone.
  const Rect overlay = look->iconHeadGen->rect(), banner = look->bannerSpriteGen->rect();
  look->Setup(hero, hero->Upgrades(), generator->swapSource, 2, false);
  EXPECT_EQ(look->iconHeadGen->rect(), overlay);
  EXPECT_EQ(look->bannerSpriteGen->rect(), banner);
  // The border still follows what the banner shows: the cloth inside the whole rectangle.
  const Vec4 border = look->bannerSpriteGen->border;
  EXPECT_NE(border, Vec4(0));
  EXPECT_GE(std::min({border.x, border.y, border.z, border.w}), 0.0f);
  // Cropped, the banner's rectangle is the cloth and eight pixels round it.
  look->Setup(hero, hero->Upgrades(), generator->swapSource, 2, true);
  EXPECT_TRUE(test::Near(look->bannerSpriteGen->border, Vec4(8), 1e-3f));
}

TEST_F(HeroLook, APennantStretchesPlainClothAndTheFlagKeepsItsBorders) {
  const auto hero = NewHero(1);
  const Ref<MonoHero> look = Compose(hero, 2);
  const Ref<Sprite> flag = look->flag(), pennant = look->pennant();
  ASSERT_TRUE(flag && pennant);
  EXPECT_TRUE(test::Near(flag->Border(), Vec4(8), 1e-3f));
  EXPECT_EQ(pennant->TextureRect().Size(), flag->TextureRect().Size());
  // Asking again gives the same sprite, so a holder of the pennant can keep it.
  EXPECT_EQ(look->pennant(), pennant);
  // The pennant is the flag with a white cloth, for the interface to tint: where the flag shows
  // the hero's red cloth, the pennant's is pale and grey.
  const auto sheet = flag->GetTexture().As<engine::PixelTexture>();
  ASSERT_TRUE(sheet && pennant->GetTexture() == sheet);
  // Picks a point two pixels inside the pennant's left border, at half height, and uses the same
  // offset for the flag. The two rectangles are of equal size, so both points lie on the same bit
  // of cloth. With x 100, border 20, y 40 and height 60 that is (122, 70).
  const auto texel = [&](const Ref<Sprite>& sprite) {
    const Rect r = sprite->TextureRect();
    return Vec2Int(static_cast<int>(r.x + pennant->Border().x + 2),
                   static_cast<int>(r.y + r.height / 2));
  };
  const auto at = [&](const Ref<Sprite>& sprite) {
    const Vec2Int p = texel(sprite);
    return sheet->GetPixel(p.x, p.y);
  };
  const Color32 red = at(flag), pale = at(pennant);
  // The hero's colour is 0.7 red and 0.2 green, about 178 against 51. A margin of 60 leaves room
  // for shading on the cloth.
  EXPECT_GT(red.r, red.g + 60);
  EXPECT_GT(pale.r, 150);
  EXPECT_LE(std::max({pale.r, pale.g, pale.b}) - std::min({pale.r, pale.g, pale.b}), 6);
  // It is drawn again with the flag, and the look keeps the hero's colour.
  sheet->SetPixel(texel(pennant).x, texel(pennant).y, Color32(255, 0, 255, 255));
  look->DrawAll();
  EXPECT_EQ(at(pennant), pale);
  EXPECT_EQ(at(flag), red);
  EXPECT_EQ(look->GetColor("Banner").color, hero->GetColor());
  // The pole reaches past the cloth at either end, so the first columns inside the flag's padding
  // are the pole's knob alone: a pennant that stretched one of them would be a thin line. Its own
  // borders keep the pole's ends, the cloth's outline and the pole above it; the tail stays below.
  const Vec4 border = pennant->Border();
  const float ppu = look->bannerSpriteGen->pixelsPerUnit;
  EXPECT_NEAR(border.y, 8, 1e-3f);
  // The 8 is the flag's padding, and the rest must grow with the resolution: at 100 pixels per
  // unit the left border has to exceed 14 pixels and the top one 18.
  EXPECT_GT(border.x, 8 + 0.06f * ppu);
  EXPECT_GT(border.z, 8 + 0.06f * ppu);
  EXPECT_GT(border.w, 8 + 0.1f * ppu);
  EXPECT_GT(flag->TextureRect().height - border.y - border.w, flag->TextureRect().height / 2);
}

TEST_F(HeroLook, TheRingsRanksReachEveryRowButTheOverlaysHead) {
  const auto hero = NewHero(0);
  const Ref<MonoHero> look = Compose(hero, 2);
  const Ref<Sprite> portrait = look->iconBackground();
  const auto sheet = portrait->GetTexture().As<engine::PixelTexture>();
  ASSERT_TRUE(sheet);
  // A mark in the portrait's corner (clear on the card) shows whether it was drawn again.
  const auto mark = [&] {
    sheet->SetPixel(static_cast<int>(portrait->TextureRect().x),
                    static_cast<int>(portrait->TextureRect().y), Color32(255, 0, 255, 255));
  };
  const auto marked = [&] {
    return sheet
               ->GetPixel(static_cast<int>(portrait->TextureRect().x),
                          static_cast<int>(portrait->TextureRect().y))
               .a == 255;
  };
  const auto extraCounts = [&] {
    std::vector<int> counts;
    for (const auto& rank : look->GetComponentsInChildren<SpriteRenderReference>())
      counts.push_back(rank->extraCount);
    return counts;
  };
  const std::vector<int> none = extraCounts();
  ASSERT_GE(none.size(), 2u);
  mark();
  look->UpdateRankCount();
  EXPECT_TRUE(marked()) << "the same count draws nothing again";

  // Puts the ring in the item slot at level 1. The look learns of it when UpdateRankCount compares
  // the counts, which is why that has to be called again.
  hero->AddUpgrade(hero->itemUpgrade,
                   *ResourceList<HeroUpgradeDefinition>::Get("Hero_Upgrade_Size"), 1);
  look->UpdateRankCount();
  EXPECT_FALSE(marked()) << "more ranks redraw the portrait";
  int rows = 0;
  for (const auto& rank : look->GetComponentsInChildren<SpriteRenderReference>()) {
    // A rank row belongs to the picture whose composer is its nearest parent. Rows under the
    // overlay's head must stay at 0 while the others must gain ranks, and the count of rows makes
    // sure that there were others.
    const bool head = rank->GetComponentInParent<ComposedSprite>() == look->iconHeadGen;
    EXPECT_EQ(rank->extraCount > 0, !head) << rank->Name();
    rows += !head;
  }
  EXPECT_GT(rows, 0);
}

TEST_F(HeroLook, AVeteransHelmetShines) {
  int found = 0;
  for (int seed = 0; seed < 12 && found < 2; ++seed) {
    const auto hero = NewHero(seed);
    hero->SetTrait(*ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_ExtraArmor"));
    const Ref<MonoHero> look = Compose(hero, seed);
    // Takes the first polished part, hidden ones included because the shine is off at low levels,
    // or an empty reference if the helmet has none.
    const Ref<Transform> gleam = [&] {
      for (const auto& part : look->GetComponentsInChildren<HeroMaterialChanger>(Inactive::Include))
        return part->transform;
      return Ref<Transform>();
    }();
    if (!gleam) continue;  // a helmet without polish, such as the coif
    ++found;
    const Ref<SpriteRenderer> shine = gleam->Child(0)->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(shine);
    EXPECT_EQ(shine->GetMaterial(), Assets::Find<Material>("HeroSheen"));
    for (const auto& [level, shown] :
         std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, true}, {4, true}}) {
      look->UpdateLevel(level);
      EXPECT_EQ(gleam->sceneObject->IsActiveInHierarchy(), shown) << level;
    }
  }
  // Seeds are tried until two polished helmets turn up. Fewer than two among twelve would mean
  // that the loop had skipped nearly everything.
  EXPECT_EQ(found, 2);
}

TEST_F(HeroLook, TheBannerInTheFieldShowsTheLooksBannerOnce) {
  const auto hero = NewHero(2);
  const Ref<MonoHero> look = Compose(hero, 6);
  // SetHero receives the hero's record, so the look has to be linked to it first for the flag to
  // find its sprite.
  hero->monoHero = look;
  const Ref<FlagMesh> flag = Spawn(R"(
name: Cloth
components:
  MeshFilter:
  MeshRenderer: {material: Banner}
  FlagPhysics:
  FlagMesh: {worldScale: 0.3}
children:
  - {name: Box, components: {BoxCollider: }}
)")
                                 ->GetComponent<FlagMesh>();
  flag->SetHero(*hero);
  ASSERT_EQ(flag->sprite, look->flag());
  const Rect shown = flag->spriteBounds.v;
  // The bounds are the sprite's size times worldScale: a sprite 2 units wide gives 0.6. The
  // collider's last measure is then 0.7 of that, or 0.42.
  EXPECT_NEAR(shown.width, look->flag()->LocalRect().width * 0.3f, 1e-4f);
  // The collider hangs below the pole's top, as deep as the cloth is long and 0.7 of its width.
  ASSERT_TRUE(flag->boxCollider);
  EXPECT_TRUE(
      test::Near(flag->boxCollider->Size(), Vec3(0.1f, shown.height, 0.7f * shown.width), 1e-4f));
  // The same sprite again changes nothing, whatever else changed meanwhile.
  flag->worldScale = 1;
  // The sprite decides whether anything is rebuilt. A new worldScale has no effect on the bounds
  // as long as the same sprite is set.
  flag->SetHero(*hero);
  EXPECT_EQ(flag->spriteBounds.v, shown);
}

TEST_F(HeroLook, ArmouredHeroesWearAHelmetAndKilledOnesShutTheirEyes) {
  for (int seed = 0; seed < 6; ++seed) {
    const auto hero = NewHero(seed);
    hero->SetTrait(*ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_ExtraArmor"));
    const Ref<MonoHero> look = Compose(hero, seed);
    // The trait steers the choice of parts through the bank: the base is fixed to the helmet,
    // whatever the seed. The loop then makes sure that a real helmet was kept and not the bare
    // variant.
    EXPECT_EQ(hero->propertyBank.TryGetValue("Base"), "Helmut");
    bool helmet = false;
    for (const Ref<PsdGroup>& group : look->GetComponentsInChildren<PsdGroup>()) {
      helmet = helmet || group->Name().starts_with("Helmet #");
      EXPECT_FALSE(group->Name().starts_with("Helmet #Bare")) << seed;
    }
    EXPECT_TRUE(helmet) << seed;

    const auto shown = [&](std::string_view name) {
      for (const Ref<PsdGroup>& group : look->GetComponentsInChildren<PsdGroup>()) {
        if (group->Name().starts_with(name)) return true;
      }
      return false;
    };
    EXPECT_TRUE(shown("Eyes #Eyes"));
    EXPECT_FALSE(shown("Shut"));
    // Dead but not a memorial: eyes shut and a wound, where the second argument would have given
    // the grey portrait. Parts are searched by the start of their names and among active ones, so
    // shown means visible.
    look->UpdateAliveSprite(false, false).Finish();
    EXPECT_FALSE(shown("Eyes #Eyes"));
    EXPECT_TRUE(shown("Shut"));
    EXPECT_TRUE(shown("Wound"));
  }
}

TEST_F(HeroLook, SoldiersAndTheCommanderWearTheHerosColour) {
  const auto hero = NewHero(2);
  const Ref<MonoHero> look = Compose(hero, 5);
  const auto archers = ResourceList<HeroUpgradeDefinition>::Get("Hero_Class_Archers");
  // Attaching the class gives the look a different soldier, so the swatch and the dye are checked
  // on a figure that was made after the first composition.
  archers->OnAttachedToMonoHero(*look, 0);
  const Color32 colour(hero->GetColor());

  // The swatch left of each sprite's corner, where the unit shader reads the hero's colour.
  for (const Ref<ComposedSprite>& sprite : {look->agentSpriteMinionGen, look->agentSpriteHeroGen}) {
    const Rect rect = sprite->sprite()->TextureRect();
    const auto sheet = sprite->sprite()->GetTexture().As<engine::PixelTexture>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(static_cast<int>(rect.x) % 8, 0);
    // The swatch lies outside the sprite's rectangle, two pixels to the left and one up from its
    // corner: for a corner at x 64 it is read at 62. Packing must keep that strip free, or a
    // neighbour would change the unit's colour.
    const Color32 swatch =
        sheet->GetImage().At(static_cast<int>(rect.x) - 2, static_cast<int>(rect.y) + 1);
    EXPECT_NEAR(swatch.r, colour.r, 2);
    EXPECT_NEAR(swatch.g, colour.g, 2);
    EXPECT_NEAR(swatch.b, colour.b, 2);
    EXPECT_EQ(swatch.a, 255);
  }

  // The baked soldier is dyed: his cloth is the hero's colour, none of it is left blue.
  const engine::Image picture = look->AgentTexture()->Read();
  int dyed = 0, blue = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Color32 p = picture.At(x, y);
      // Soft edges are mixed with what lies behind them, so solid pixels alone are compared with
      // the two colours.
      if (p.a < 250) continue;
      const auto near = [&](Color32 c) {
        return std::abs(p.r - c.r) < 12 && std::abs(p.g - c.g) < 12 && std::abs(p.b - c.b) < 12;
      };
      dyed += near(colour);
      blue += near(Color32(0x3C, 0x6E, 0x9E, 255));
    }
  }
  EXPECT_GT(dyed, 30);
  EXPECT_EQ(blue, 0);
  EXPECT_TRUE(engine::GlobalKeywords().Has("_GAME_ON"));
  // The canvas is drawn at twice the size of the picture for smoothing, as the baker's own test
  // shows with 64 and 128.
  EXPECT_EQ(AgentTextureBaker::Instance()->DrawTexture()->Width(), 512);
}

TEST_F(HeroLook, InTheFieldTheSquadsSoldiersWearTheHerosColour) {
  const auto hero = NewHero(2);
  const Ref<MonoHero> look = Compose(hero, 5);
  const Ref<engine::Camera> camera = AddCamera();
  camera->orthographicSize = 0.4f;
  // Far from the look's own pictures, a soldier of the squad: a copy of the look's soldier, as
  // the squad spawns it.
  camera->transform->SetPosition(Vec3(100, 0, -10));
  const Ref<Agent> soldier = Instantiate(look->minionPrefab());
  soldier->transform->SetPosition(Vec3(100, -0.35f, 0));
  engine::GlobalKeywords().Set("_GAME_ON");
  RunFrames(1);
  // Unhurt: the blue of the vertex colour is the damage.
  const auto animator = soldier->GetComponentInChildren<SpriteAnimator>(Inactive::Include);
  ASSERT_TRUE(animator);
  Color data = animator->GetColor();
  data.b = 0;
  // One frame has already run, so this edits the colour of a soldier that has started up; the next
  // frame draws it before the screen is read.
  animator->SetColor(data);
  RunFrames(1);
  const engine::Image screen = engine::Graphics::CaptureScreen();
  const Color32 colour(hero->GetColor());
  int dyed = 0, blue = 0;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const Color32 p = screen.At(x, y);
      const auto near = [&](Color32 c) {
        // The tolerance is 16 here against 12 for the baked picture, since the soldier has passed
        // through the scene's camera by now.
        return std::abs(p.r - c.r) < 16 && std::abs(p.g - c.g) < 16 && std::abs(p.b - c.b) < 16;
      };
      dyed += near(colour);
      blue += near(Color32(0x3C, 0x6E, 0x9E, 255));
    }
  }
  EXPECT_GT(dyed, 10);
  EXPECT_EQ(blue, 0);
}

TEST_F(HeroLook, DrawingTheLookAgainDrawsTheSoldierAndCommanderOnce) {
  const auto hero = NewHero(6);
  const Ref<MonoHero> look = Compose(hero, 3);
  for (int level : {1, 2}) {
    look->UpdateLevel(level);
    // Drawn after the bake, both already show the new picture: reading them draws nothing more.
    EXPECT_FALSE(look->agentSpriteMinionGen->IsDirty()) << level;
    EXPECT_FALSE(look->agentSpriteHeroGen->IsDirty()) << level;
  }
  // Both sprites depend on the baked texture, so a full redraw must bake first. In the other order
  // the bake would mark them dirty again and the next read would draw them a second time.
  look->DrawAll();
  EXPECT_FALSE(look->agentSpriteMinionGen->IsDirty());
  EXPECT_FALSE(look->agentSpriteHeroGen->IsDirty());
}

TEST_F(HeroLook, TheBakerDrawsLargeSkipsHiddenPartsAndKeepsTheEdgesColour) {
  const Ref<AgentTextureBaker> baker = AgentTextureBaker::Instance();
  ASSERT_TRUE(baker && baker->blitMaterial) << "the scene's baker smooths its pictures";
  const Ref<Agent> agent = SceneObject::Create("Figure")->AddComponent<Agent>();
  // A red square facing the baker's camera, turned so that its edges cross the pixels.
  const Ref<SpriteRenderer> square = AddSquare(Color(1, 0, 0, 1));
  square->transform->SetParent(agent->transform);
  square->transform->SetLocalPosition(Vec3(0, 0.35f, 0));
  square->transform->SetLocalScale(Vec3(0.3f));
  // The rotations apply from right to left: first 30 degrees in the square's own plane, then the
  // baker's pitch and yaw. The square thus faces the camera squarely while its edges run across
  // the pixel grid, which gives the soft edges to count.
  square->transform->SetRotation(engine::FromEuler(Vec3(0, AgentTextureBaker::rotationY, 0)) *
                                 engine::FromEuler(Vec3(AgentTextureBaker::rotationX, 0, 0)) *
                                 engine::FromEuler(Vec3(0, 0, 30)));
  const auto target = RenderTexture::Create(64, 64, engine::DepthBuffer::WithStencil);
  const auto reds = [&] {
    int covered = 0, edge = 0, darkEdge = 0;
    const engine::Image picture = target->Read();
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const Color32 p = picture.At(x, y);
        // Counts pixels with any cover, those among them that are part covered, and the part
        // covered ones whose red has dropped below 220. An edge should lose alpha and keep its
        // colour; mixing with the clear ground would lower red as well.
        if (p.a == 0) continue;
        ++covered;
        if (p.a > 235) continue;
        ++edge;
        darkEdge += p.r < 220;
      }
    }
    return std::array<int, 3>{covered, edge, darkEdge};
  };

  // Switched off first, so that finding it on afterwards is the bake's work.
  engine::GlobalKeywords().Set("_GAME_ON", false);
  baker->Draw(agent, 0, 0.7f, target);
  EXPECT_TRUE(engine::GlobalKeywords().Has("_GAME_ON")) << "the game's keyword is on after a bake";
  const auto shown = reds();
  EXPECT_GT(shown[0], 100);
  EXPECT_GT(shown[1], 8) << "the turned square has soft edges";
  EXPECT_EQ(shown[2], 0) << "soft edges stay red rather than darkening towards the ground";

  // The first picture's size sets the double-size canvas, which serves later pictures too.
  const Ref<RenderTexture> canvas = baker->DrawTexture();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->Width(), 128);
  square->sceneObject->SetActive(false);
  baker->Draw(agent, 0, 0.7f, target);
  // The target still held the red square from the first bake, so 0 also shows that each bake
  // starts from a cleared picture.
  EXPECT_EQ(reds()[0], 0) << "a hidden part is left out";
  baker->Draw(agent, 0, 0.7f, RenderTexture::Create(32, 32, engine::DepthBuffer::WithStencil));
  // A picture of 32 would need a canvas of 64, and the one of 128 is used again instead of being
  // replaced.
  EXPECT_EQ(baker->DrawTexture(), canvas);
}

TEST_F(HeroLook, ACampaignsRosterGetsItsFiguresAndTheSameLooksOnTheNextLoad) {
  const Ref<Campaign> campaign = Make<Campaign>();
  auto save = std::make_shared<CampaignSave>();
  save->seed = 21;
  for (int id = 0; id < HeroGeneratorUI::numStartingHeroes; ++id) {
    save->heroes.push_back(NewHero(id));
    save->heroes.back()->hue = 0.3f * static_cast<float>(id);
  }
  save->heroes.front()->propertyBank.AddTag("Deluxe", "true");
  campaign->SetCampaignSave(save);
  const Ref<HeroGenerator> roster = Make<HeroGenerator>(campaign->transform);
  // Creation fills the roster up from the starting heroes, and it does so in steps. The loop has
  // no body because stepping to the end is all that is needed.
  for (Routine<> step = roster->OnCampaigCreation(campaign, nullptr); step.Step();) {
  }
  ASSERT_EQ(save->heroes.size(), static_cast<size_t>(HeroGeneratorUI::numHeroes));

  const auto build = [&] {
    int pauses = 0;
    // Runs the generation to its end and counts the steps that demand a frame. The figures are
    // then expected under one container, spaced 4 units apart downwards: hero 0 at 0, hero 1 at
    // -4, hero 2 at -8.
    for (Routine<GenInfo> step = roster->OnCampaignGeneration(campaign); step.Step();)
      pauses += step.Current().IsForceInterrupt();
    EXPECT_EQ(pauses, 2 * HeroGeneratorUI::numHeroes) << "two frames for each hero's figure";
    std::vector<std::vector<std::string>> looks;
    for (size_t i = 0; i < save->heroes.size(); ++i) {
      const Ref<MonoHero> look = save->heroes[i]->monoHero;
      EXPECT_TRUE(look) << i;
      if (!look) continue;
      EXPECT_EQ(look->transform->Parent()->Name(), "Hero Container");
      EXPECT_FLOAT_EQ(look->transform->LocalPosition().y, -4.0f * static_cast<float>(i));
      looks.push_back(Kept(*look));
    }
    return looks;
  };
  const auto first = build();
  EXPECT_EQ(save->heroes[0]->propertyBank.TryGetValue("Deluxe"), "true");
  // A hero whose record had no such tag has it as false after generation, while the one set to
  // true beforehand keeps its value.
  EXPECT_EQ(save->heroes[5]->propertyBank.TryGetValue("Deluxe"), "false");

  // A load builds the figures again from the saved records, whatever the stream holds.
  roster->OnCampaignDestroy(*campaign);
  EXPECT_FALSE(save->heroes.front()->monoHero);
  // Lets the destroyed figures go before new ones are built. The reseeding that follows means that
  // equal looks have to come from the saved banks.
  RunFrames();
  Random::Seed(4242);
  EXPECT_EQ(build(), first);
}

TEST_F(HeroLook, AFullRosterAtEveryClassAndLevelFitsTheSheet) {
  const Ref<SceneObject> container = SceneObject::Create("Hero Container");
  // The composer sits on the container that the looks are parented to, so the whole roster shares
  // one sheet. That is what makes the test a measure of room.
  const Ref<SpriteComposer> composer = container->AddComponent<SpriteComposer>();
  std::vector<Shared<HeroDefinition>> heroes;
  std::vector<Ref<MonoHero>> looks;
  for (int id = 0; id < HeroGeneratorUI::numHeroes; ++id) {
    const auto hero = heroes.emplace_back(NewHero(id));
    // The largest banners and overlays: a trait's emblem and the ring's extra ranks.
    hero->SetTrait(*ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_Giant"));
    const Ref<MonoHero> look = Instantiate(Assets::FindTemplate("MonoHero"), container->transform)
                                   ->GetComponent<MonoHero>();
    look->Setup(hero, hero->Upgrades(), generator->swapSource, id, true);
    looks.push_back(look);
  }
  const auto ring = ResourceList<HeroUpgradeDefinition>::Get("Hero_Upgrade_Size");
  ASSERT_TRUE(ring);
  for (const char* name : {"Hero_Class_Swordsmen", "Hero_Class_Archers", "Hero_Class_Pikemen"}) {
    const auto classDef = ResourceList<HeroUpgradeDefinition>::Get(name);
    ASSERT_TRUE(classDef) << name;
    for (int level = 0; level < 3; ++level) {
      for (size_t i = 0; i < looks.size(); ++i) {
        // Sets class, level and ring anew while handing back the trait that the hero already has,
        // so the emblem stays on the banner through all nine rounds.
        heroes[i]->SetupHeroState(false,
                                  SerializableHeroUpgrade::DefinitionOf(heroes[i]->traitUpgrade),
                                  {classDef, level}, ring);
        for (const HeroDefinition::Slot& slot : heroes[i]->Upgrades()) {
          // Raises the ring to its second level, which adds more ranks than the first and so makes
          // wider rows to draw.
          if (SerializableHeroUpgrade::DefinitionOf(slot) == ring) slot->level = 1;
        }
        // The class is attached before the look is composed again, so the pictures are made with
        // the new soldier. An exception in either call is reported with the class and level that
        // caused it.
        ASSERT_NO_THROW(classDef->OnAttachedToMonoHero(*looks[i], level)) << name << level;
        ASSERT_NO_THROW(looks[i]->MakeHero(heroes[i]->propertyBank, heroes[i]->Upgrades(), true));
        for (const Ref<Sprite>& sprite :
             {looks[i]->flag(), looks[i]->agentSpriteMinion(), looks[i]->agentSpriteHero(),
              looks[i]->iconHead(), looks[i]->iconBackground()}) {
          EXPECT_TRUE(sprite) << name << level;
        }
      }
    }
  }
  // The sheet must still have this width after every hero has been drawn for three classes at
  // three levels each. Larger parts or a bigger roster would show up here first.
  EXPECT_EQ(composer->Texture()->Width(), 2048);
}

}  // namespace
}  // namespace skerwind
