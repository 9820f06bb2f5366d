/*
 * Takes squad abilities through being added, confirmed, run, cooled down and emptied of charges,
 * and checks what availability, notification terms, buttons and traits report on the way. The
 * fixture builds a squad without units; Add hangs a configured TestAbility in its upgrade manager,
 * and Play moves the game clock on while updating the squad's state tree by hand. Abilities added
 * in one test share that squad and manager, which is how one can block or cancel another. The last
 * tests use the same squad for class upgrades and kill counting.
 */
#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/time.h"
#include "game/foundation/access/resource_list.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/heroes/upgrades/hero_class_upgrade_definition.h"
#include "game/heroes/upgrades/hero_traits.h"
#include "game/hud/abilities/active_ability_button.h"
#include "game/input/menus/ui_pointer_receiver.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_template.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "support/counting_platform.h"
#include "support/engine_test.h"

namespace skerwind {

/// Acts at once when confirmed, and ends when the test says so.
class TestAbility : public ActiveAbility {
 public:
  REFLECT(TestAbility, ActiveAbility);

  void OnConfirmed() override { OnActivated(); }
  // Needed for abilities with a duration of 0, which no amount of played time brings to an end.
  void EndNow() { OnEnded(); }
};
DECLARE(TestAbility) {}

namespace {

using OptionalText = std::optional<std::string>;

/// A squad with no units: an upgrade manager, a pather and the squad's states.
class AbilityTest : public ::test::EngineTest {
 protected:
  // Setup runs with the manager and the pather already in place, so new parts belong before it.
  // The root state is switched on before any ability is added, because the spawn test expects an
  // ability's own state to be active beneath it straight away.
  void SetUp() override {
    squad = Make<EnglishSquad>();
    squad->upgradeManager = Make<SquadUpgradeManager>(squad->transform);
    squad->pather = squad->upgradeManager->sceneObject->AddComponent<EnglishPatherSquad>();
    squad->Setup();
    squad->stateRoot->SetActive(true);
    const Ref<SceneObject> hud = SceneObject::Create("Notifications");
    notifications = hud->AddComponent<IslandUINotificationManager>();
  }
  // The time scale is global, so a test that slows the clock would otherwise slow the tests after
  // it.
  void TearDown() override { Time::SetScale(1); }

  // Zero charges mean unlimited use. A duration of 0 lasts until the ability ends itself, and a
  // negative one has no end of its own. The fields are written before AddUpgrade, since the
  // charges left must already read 2 right after Add(5, 30, 2).
  Ref<TestAbility> Add(float duration, float cooldown, int charges, bool cancelable = false,
                       const std::string& name = "Ability") {
    const Ref<TestAbility> made = Make<TestAbility>();
    made->sceneObject->SetName(name);
    made->_effectDuration = duration;
    made->_cooldownPeriod = cooldown;
    made->_chargesPerIsland = charges;
    made->_isCancelable = cancelable;
    // The ability is switched off before it is handed over. Tests work with what AddUpgrade
    // returns and not with `made`, so nothing here depends on the two being the same object.
    made->sceneObject->SetActive(false);
    const Ref<TestAbility> ability =
        squad->upgradeManager->AddUpgrade(made.As<UpgradeComponent>(), 1).As<TestAbility>();
    // UpdateNotification posts its banners through this manager, so it has to be set before a test
    // asks for one.
    ability->notificationManager = notifications;
    return ability;
  }

  /// Frames of game time, with the squad's states updated as its units would have them.
  void Play(float seconds) {
    // Time is read from the game clock instead of counting frames, so a slower time scale still
    // plays the full number of game seconds. A scale of 0 would keep the loop from ending. The
    // small margin stops rounding in the clock from costing an extra frame.
    const float start = Time::Now();
    while (Time::Now() - start < seconds - 1e-4f) {
      RunFrames(1);
      squad->stateRoot.Update();
    }
  }

  // Drops the parameter name and value for tests that only compare the term. An available ability
  // without a description gives an empty term.
  static std::string Term(const ActiveAbility& ability) {
    std::optional<std::string> name, value;
    return ability.GetNotificationTerm(name, value);
  }

  Ref<EnglishSquad> squad;
  Ref<IslandUINotificationManager> notifications;
};

// Two branches are checked. The focus state sits under the squad's selected state and starts off,
// while the ability's own state sits directly under the root and is on at once, with the active
// state beneath it. The object name given in Add becomes the name cache and the prefix of the
// focus state's name.
TEST_F(AbilityTest, SpawnHangsTheStatesInTheSquadsTree) {
  const Ref<TestAbility> ability = Add(5, 30, 2);
  EXPECT_EQ(ability->nameCache, "Ability");
  EXPECT_EQ(ability->upgradeLevel, 1);
  EXPECT_TRUE(ability->squad() == squad);
  EXPECT_EQ(ability->chargesRemaining(), 2);
  ASSERT_TRUE(ability->focus && ability->abilityState);
  EXPECT_EQ(ability->focus->name, "Ability_Focus");
  EXPECT_EQ(ability->focus->Parent(), Shared<AgentState>(squad->selectedState));
  EXPECT_FALSE(ability->focus->IsActive());
  EXPECT_TRUE(ability->abilityState->IsActive());
  EXPECT_EQ(ability->abilityState->Parent(), squad->stateRoot.RootState());
  EXPECT_EQ(ability->active->Parent(), ability->abilityState);
  EXPECT_EQ(ability->cooldown->name, "Cooldown");
  EXPECT_TRUE(ability->idle());
  // Off, the cooldown reads as whole.
  EXPECT_FLOAT_EQ(ability->cooldownRemaining(), 30);
  EXPECT_FLOAT_EQ(ability->cooldownRatioRemaining(), 1);
  // With a period of 0 there is nothing to divide by, and the ratio has to read 0, not whole.
  EXPECT_FLOAT_EQ(Add(5, 0, 0, false, "Free")->cooldownRatioRemaining(), 0);
}

// Zero per island means no limit, so three uses in a row leave the count at 0 without reading as
// out of charges. With a limit of 2 each confirm takes one: 2, 1, 0.
TEST_F(AbilityTest, ChargesRunOutOnlyWhenTheyAreLimited) {
  const Ref<TestAbility> unlimited = Add(0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(unlimited->IsAvailable()) << i;
    unlimited->OnConfirmed();
    unlimited->EndNow();
  }
  EXPECT_FALSE(unlimited->hasLimitedCharges());
  EXPECT_FALSE(unlimited->isOutOfCharges());
  EXPECT_EQ(unlimited->chargesRemaining(), 0);

  // The last charge starts no cooldown and leaves the ability blocked for the island.
  const Ref<TestAbility> limited = Add(1, 10, 2, false, "Limited");
  limited->OnConfirmed();
  EXPECT_TRUE(limited->isCoolingDown());
  // The cooldown runs alongside the 1 second effect, so 10.5 seconds clear both. Run one after the
  // other they would need 11, and the next assert would fail.
  Play(10.5f);
  ASSERT_TRUE(limited->IsAvailable());
  limited->OnConfirmed();
  EXPECT_EQ(limited->chargesRemaining(), 0);
  EXPECT_FALSE(limited->isCoolingDown());
  // Twelve seconds outlast effect and cooldown even added together, so what still blocks the
  // ability is the empty count and not a timer.
  Play(12);
  EXPECT_TRUE(limited->idle());
  EXPECT_FALSE(limited->IsAvailable());
  EXPECT_EQ(Term(*limited), "UPGRADES/COMMON/TOOLTIPS/ZERO_CHARGE");
  // The next island refills them.
  limited->DoSquadSpawnAction(squad, 1);
  EXPECT_EQ(limited->chargesRemaining(), 2);
}

// Effect and cooldown both count from activation, so the longer of the two decides: 10 and 30 give
// 30 seconds, 40 and 30 give 40.
TEST_F(AbilityTest, TheAbilityIsBackWhenBothEffectAndCooldownAreOver) {
  struct Case {
    float duration, cooldown, scale, usableAfter;
  };
  // Game seconds from activation; the clock runs with the time scale.
  for (const Case c : {Case{10, 30, 1, 30}, Case{40, 30, 1, 40}, Case{10, 30, 0.5f, 30}}) {
    SCOPED_TRACE(testing::Message() << c.duration << " s effect, " << c.cooldown
                                    << " s cooldown at scale " << c.scale);
    Time::SetScale(c.scale);
    const Ref<TestAbility> ability = Add(c.duration, c.cooldown, 0);
    RunFrames(1);
    const float used = Time::Now();
    ability->OnConfirmed();
    EXPECT_FLOAT_EQ(ability->timeWhenEffectWearsOff(), used + c.duration);
    // With a 10 second effect and a 30 second cooldown the checks fall at about 9.5, 29.5 and 30.5
    // seconds: running, over but still cooling, usable. With 40 and 30 they fall at 39.5, again
    // 39.5, since the middle step is 0 long, and 40.5.
    Play(c.duration - 0.5f);
    EXPECT_TRUE(ability->isActive());
    Play(c.usableAfter - c.duration);
    // 10 > 29.5 is false and 40 > 39.5 is true, so the effect is expected to be still running only
    // where it outlasts the cooldown.
    EXPECT_EQ(ability->isActive(), c.duration > c.usableAfter - 0.5f);
    EXPECT_FALSE(ability->IsAvailable());
    Play(1);
    EXPECT_TRUE(ability->IsAvailable());
    // The ability goes, and a frame passes, before the next case adds its own, so that no case
    // meets the one before it in the squad's manager.
    Destroy(ability->sceneObject);
    RunFrames(1);
  }
}

// The clock ends neither kind within 100 seconds. The ability with duration 0 waits for its own
// end, while the one with -1 reports the largest float as its duration and is stopped here through
// Cancel.
TEST_F(AbilityTest, WithoutADurationTheAbilityEndsItselfOrIsCancelled) {
  const Ref<TestAbility> open = Add(0, 0, 0);
  open->OnConfirmed();
  Play(100);
  EXPECT_TRUE(open->isActive());
  open->EndNow();
  EXPECT_FALSE(open->isActive());
  // The manager has to let go of an ended ability, because a current one that cannot be cancelled
  // blocks the squad's others.
  EXPECT_FALSE(squad->upgradeManager->currentAbility);

  const Ref<TestAbility> endless = Add(-1, 0, 0, true, "Endless");
  EXPECT_EQ(endless->effectDuration(), std::numeric_limits<float>::max());
  endless->OnConfirmed();
  Play(100);
  EXPECT_TRUE(endless->isActive());
  EXPECT_TRUE(endless->isCancelable());
  endless->Cancel();
  EXPECT_FALSE(endless->isActive());
  // Cancelling pulls the wear-off time back from the far future to the present.
  EXPECT_FLOAT_EQ(endless->timeWhenEffectWearsOff(), Time::Now());
}

TEST_F(AbilityTest, AddingChargesNeverRaisesTheChargesOfAnIsland) {
  struct Case {
    int perIsland, add, remaining, perIslandAfter;
  };
  // The count may rise above the island's allowance but stops at 0 on the way down: 2 + 1 gives 3,
  // 2 - 5 gives 0, 0 + 1 gives 1. The allowance follows only the loss, from 2 to 0, and keeps its
  // value in the two gains.
  for (const Case c : {Case{2, 1, 3, 2}, Case{2, -5, 0, 0}, Case{0, 1, 1, 0}}) {
    const Ref<TestAbility> ability = Add(1, 0, c.perIsland);
    ability->AddCharges(c.add);
    EXPECT_EQ(ability->chargesRemaining(), c.remaining) << c.perIsland << " + " << c.add;
    EXPECT_EQ(ability->numberCharges(), c.perIslandAfter) << c.perIsland << " + " << c.add;
  }
  // With every charge taken away, limits no longer apply.
  const Ref<TestAbility> emptied = Add(0, 0, 2);
  // The allowance drops to 0 along with the count, and 0 per island is what marks unlimited use.
  emptied->AddCharges(-5);
  EXPECT_TRUE(emptied->IsAvailable());
}

// The running ability decides. A can be cancelled, so B stays available, and confirming B ends A
// and takes its place as the manager's current ability. B cannot be cancelled, so A has to wait
// out its 20 seconds.
TEST_F(AbilityTest, ARunningAbilityCancelsOrBlocksTheSquadsOthers) {
  const Ref<TestAbility> cancelable = Add(20, 0, 0, true, "A");
  const Ref<TestAbility> other = Add(20, 0, 0, false, "B");
  cancelable->OnConfirmed();
  EXPECT_TRUE(other->IsAvailable());
  other->OnConfirmed();
  EXPECT_FALSE(cancelable->isActive());
  EXPECT_TRUE(squad->upgradeManager->currentAbility == other);

  // B runs and cannot be cut short: A waits.
  EXPECT_FALSE(cancelable->IsAvailable());
  EXPECT_TRUE(cancelable->isBlockedByOther());
  EXPECT_EQ(Term(*cancelable), "UPGRADES/COMMON/TOOLTIPS/ABILITY_IN_USE");
  Play(21);
  EXPECT_TRUE(cancelable->IsAvailable());
  EXPECT_EQ(Term(*cancelable), "");
}

TEST_F(AbilityTest, AMoveOrderCancelsAnEffectThatSaysSo) {
  const Ref<TestAbility> ability = Add(20, 0, 0);
  // The ability is not cancelable and the move still ends it, so this flag works apart from
  // _isCancelable. It is set after the ability has joined the squad, so it has to be read later
  // than that.
  ability->_cancelEffectOnMove = true;
  ability->OnConfirmed();
  squad->pather->onPathTargetChanged({});
  EXPECT_FALSE(ability->isActive());
}

TEST_F(AbilityTest, TheNotificationFollowsTheTermAndAnEmptyBanValueGoesWithoutAParameter) {
  const Ref<TestAbility> ability = Add(1, 30, 0);
  ability->_tooltipDescription = "UPGRADES/TEST/DESCRIPTION";
  // With no banner open the first call posts one at once; only a change of term needs a second
  // call. Passing false closes the banner.
  ability->UpdateNotification(true);
  ASSERT_TRUE(ability->currentNotification);
  EXPECT_EQ(ability->currentNotification->messageTerm(), "UPGRADES/TEST/DESCRIPTION");
  EXPECT_EQ(ability->currentNotification->priority, IslandUINotification::Priority::ActiveAbility);

  // A new term closes the banner; the next frame posts it.
  ability->OnConfirmed();
  ability->UpdateNotification(true);
  EXPECT_FALSE(ability->currentNotification);
  ability->UpdateNotification(true);
  ASSERT_TRUE(ability->currentNotification);
  EXPECT_EQ(ability->currentNotification->messageTerm(), "UPGRADES/COMMON/TOOLTIPS/COOLDOWN");
  ability->UpdateNotification(false);
  EXPECT_FALSE(ability->currentNotification);
  // Closed notices fade out before they go back to their pool.
  RunFor(1);
  EXPECT_TRUE(notifications->Open().empty());

  struct Case {
    std::string value;
    size_t params;
  };
  // An empty value leaves the banner without parameters, while "3" gives it one. Each pass adds a
  // fresh ability with no banner open, so a single update is enough to post.
  for (const Case& c : {Case{"", 0}, Case{"3", 1}}) {
    const Ref<TestAbility> banned = Add(1, 0, 0, false, "Banned");
    banned->BanAbility("UPGRADES/TRAITS/BANNED", "COUNT", c.value);
    OptionalText name, value;
    EXPECT_EQ(banned->GetNotificationTerm(name, value), "UPGRADES/TRAITS/BANNED");
    EXPECT_FALSE(banned->IsAvailable());
    banned->UpdateNotification(true);
    ASSERT_TRUE(banned->currentNotification);
    EXPECT_EQ(banned->currentNotification->locParams.size(), c.params)
        << "value '" << c.value << "'";
  }
}

TEST_F(AbilityTest, TheButtonsConfirmCancelsARunningCancelableAbility) {
  const Ref<SceneObject> object = SceneObject::Create("Button");
  object->AddComponent<UIPointerReceiver>();
  const Ref<ActiveAbilityButton> button = object->AddComponent<ActiveAbilityButton>();
  // Clicks enter through the receiver's callback, so focusing and confirming happen in the
  // button's own code. The first press focuses and selects the ability, the second confirms it.
  const auto press = [&] { object->GetComponent<UIPointerReceiver>()->onClick({}, {}); };
  const Ref<TestAbility> cancelable = Add(20, 30, 0, true, "Cancelable");
  button->SetupButton({}, cancelable);
  press();
  EXPECT_TRUE(cancelable->focus->IsActive());
  EXPECT_TRUE(squad->upgradeManager->selectedAbility == cancelable);
  press();
  ASSERT_TRUE(cancelable->isActive());
  EXPECT_FALSE(button->HasFocus());
  EXPECT_FALSE(cancelable->focus->IsActive());
  EXPECT_FALSE(squad->upgradeManager->selectedAbility);

  // Cooling down and running, it is unavailable, and the second press still cuts it short.
  ASSERT_FALSE(cancelable->IsAvailable());
  press();
  press();
  EXPECT_FALSE(cancelable->isActive());
  // The cooldown has counted since activation, so cutting the effect short leaves it running.
  EXPECT_TRUE(cancelable->isCoolingDown());
  EXPECT_FALSE(button->HasFocus());

  // One that cannot be cancelled is not set off again either.
  const Ref<TestAbility> fixed = Add(20, 0, 2, false, "Fixed");
  button->SetupButton({}, fixed);
  // Four presses are enough for two rounds of focus and confirm. The second round may neither end
  // the effect nor take a charge, so the count goes from 2 to 1 and stays there.
  for (int i = 0; i < 4; ++i) press();
  EXPECT_TRUE(fixed->isActive());
  EXPECT_EQ(fixed->chargesRemaining(), 1);
  // The current button is held statically, outside the fixture, so it is cleared to keep this one
  // from being current in the next test.
  ConfirmButton::SetCurrent({});
}

TEST_F(AbilityTest, TheLevelsEndStopsTheCooldownButNotTheEffect) {
  const Ref<TestAbility> ability = Add(20, 30, 0);
  ability->OnConfirmed();
  ability->LevelEnded(0);
  EXPECT_FALSE(ability->isCoolingDown());
  EXPECT_TRUE(ability->isActive());
}

TEST_F(AbilityTest, AnExtraChargeTraitAddsToLimitedAbilitiesOnly) {
  const Ref<TestAbility> limited = Add(1, 30, 2, false, "Limited");
  const Ref<TestAbility> unlimited = Add(1, 30, 0, false, "Unlimited");
  HeroTraitAbilityModifier trait;
  trait.extraCharges = 1;
  trait.cooldownMultiplier = 0.5f;
  // The extra charge goes to what is left, 2 + 1 = 3, and not to the island's allowance, which
  // stays 2. The shorter cooldown reaches the unlimited ability all the same: 30 * 0.5 = 15.
  trait.OnAppliedToSquad(*squad, 0);
  EXPECT_EQ(limited->chargesRemaining(), 3);
  EXPECT_EQ(limited->numberCharges(), 2);
  EXPECT_EQ(unlimited->chargesRemaining(), 0);
  EXPECT_FALSE(unlimited->hasLimitedCharges());
  EXPECT_FLOAT_EQ(unlimited->cooldownPeriod(), 15);
}

}  // namespace
}  // namespace skerwind

namespace skerwind {
namespace {

// The squad starts as levy and takes its class's own template, title, sounds and soldiers included.
TEST_F(AbilityTest, AClassTurnsTheLevyIntoItsOwnSquad) {
  struct Case {
    const char* classDef;
    const char* title;
    const char* moveSound;
  };
  const Ref<SquadTemplate> militia =
      Assets::FindTemplate("MilitiaSquad")->GetComponent<SquadTemplate>();
  for (const Case& c : {Case{"Hero_Class_Swordsmen", "Swordsmen", "Sfx/English/Infantry/Move"},
                        Case{"Hero_Class_Archers", "Archers", "Sfx/English/Archer/Move"},
                        Case{"Hero_Class_Pikemen", "Pikemen", "Sfx/English/Pike/Move"}}) {
    SCOPED_TRACE(c.classDef);
    // Back to the levy's template before each class, so that a template left by the case before
    // cannot satisfy the checks.
    squad->SetSquadTemplate(militia);
    const auto classDef = ResourceList<HeroUpgradeDefinition>::Get(c.classDef);
    ASSERT_TRUE(classDef);
    classDef->OnAppliedToSquad(*squad, 2);
    ASSERT_TRUE(squad->squadTemplate);
    EXPECT_EQ(squad->squadTemplate->title, c.title);
    EXPECT_EQ(squad->squadTemplate->moveSound, c.moveSound);
    EXPECT_GT(squad->squadTemplate->level, militia->level);
    // Applying the class at level 2 makes the squad level 3, one higher, while the upgrade in the
    // manager keeps the 2.
    EXPECT_EQ(squad->level, 3);
    const Ref<HeroClassUpgradeDefinition> trained = classDef.As<HeroClassUpgradeDefinition>();
    ASSERT_TRUE(trained && squad->squadTemplate->agentPrefab);
    EXPECT_EQ(squad->squadTemplate->agentPrefab->sceneObject, trained->minionAgentPrefab);
    // The squad is kept across the cases, so upgrades of earlier classes may still be listed; the
    // newest is looked for at the back.
    ASSERT_FALSE(squad->upgradeManager->upgrades.empty());
    EXPECT_EQ(squad->upgradeManager->upgrades.back()->upgradeLevel, 2);
  }
}

// The raider's own death counts it, so crediting the kill to a squad must not count it again.
TEST_F(AbilityTest, AKillCreditedToASquadIsNotCountedTwice) {
  const Ref<CountingPlatform> platform = Make<CountingPlatform>();
  // A count of 5 and a count of 0 both have to leave the statistic alone.
  squad->RegisterFinalKill(VikingType{}, 5);
  squad->RegisterFinalKill(VikingType{}, 0);
  EXPECT_EQ(platform->raised["STAT_KILLS"], 0);
  DestroyNow(platform);
}

}  // namespace
}  // namespace skerwind
