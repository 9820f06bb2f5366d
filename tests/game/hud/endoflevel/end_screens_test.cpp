/*
 * Plays the screens that close a level or a campaign from their templates and clips, and checks
 * what they show, sound and how long they take. One fixture chain builds a campaign, level, island
 * and defenders by hand, and the won-game screen adds its hub on top; the card, popup, statistics
 * and credits need none of that. A test instantiates a template, runs its setup hook, prepares or
 * opens it, then steps a routine or runs frames and reads the objects back. The profile's user
 * save and campaign are static, so fixtures and tests set and clear them themselves.
 */
#include <gmock/gmock.h>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/asset.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/hud/endoflevel/end_level_card.h"
#include "game/hud/endoflevel/end_level_hero_lineup.h"
#include "game/hud/endoflevel/end_level_item_popup.h"
#include "game/hud/endoflevel/end_level_stats_ui.h"
#include "game/hud/endoflevel/enemy_lineup.h"
#include "game/hud/endoflevel/game_over_stats_ui.h"
#include "game/hud/endoflevel/won_game_screen.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/menus/credits/credits_ui.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

/// Defenders on an island of a level whose hero is `levelHero`: squads without a hero agent
/// count as fallen.
class DefendersTest : public test::EngineTest {
 protected:
  DefendersTest() {
    Profile::userSave = std::make_shared<UserSave>();
    const Ref<Campaign> campaign = Make<Campaign>();
    save = std::make_shared<CampaignSave>();
    campaign->SetCampaignSave(save);
    node = Make<LevelNode>(campaign->transform);
    auto state = std::make_shared<LevelState>();
    // The id that the tests give to the level's own hero; a squad with another id can't count as
    // recruited here.
    state->heroId = 7;
    node->Setup(state);
    island = Make<Island>();
    island->levelNode = node;
    island->english = Make<Faction>(island->transform);
  }

  // The user save is a static that outlives the fixture, so it is dropped here and the next test
  // starts without this one's settings.
  ~DefendersTest() override { Profile::userSave = nullptr; }

  // Adds a defender at the end of the island's squads. With `fled` it carries an evacuation
  // already requested. No hero agent is set in either case, so a squad that fled is also reckoned
  // fallen: the first "Edith" below is marked both dead and fled.
  Ref<EnglishSquad> AddSquad(std::shared_ptr<HeroDefinition> hero, bool fled) {
    const Ref<EnglishSquad> squad = Make<EnglishSquad>(island->english->transform);
    squad->hero = std::move(hero);
    squad->upgradeManager = squad->sceneObject->AddComponent<SquadUpgradeManager>();
    if (fled) {
      const Ref<EvacuateAbility> flight = Make<EvacuateAbility>();
      flight->sceneObject->SetActive(false);
      // The state is set on what AddUpgrade returns, as that is the ability the manager answers
      // for, and not on `flight`.
      squad->upgradeManager->AddUpgrade(flight, 0).As<EvacuateAbility>()->state =
          EvacuateAbility::State::Requested;
    }
    // The icons and entries come out in this order, which the ElementsAre checks rely on.
    island->english->allSquads.push_back(squad);
    return squad;
  }

  // Each call makes a new record, so two calls with the same id and name give two different heroes
  // wherever records are compared. The name is stored as a term, which is what the tests read back
  // from the labels.
  static std::shared_ptr<HeroDefinition> Hero(int id, std::string name) {
    auto hero = std::make_shared<HeroDefinition>(id);
    hero->nameTerm = std::move(name);
    return hero;
  }

  std::shared_ptr<CampaignSave> save;
  Ref<LevelNode> node;
  Ref<Island> island;
};

TEST_F(DefendersTest, TheHeroLineUpMarksTheFallenTheFledAndTheLevelsOwnHero) {
  const Ref<EndLevelHeroLineup> lineup =
      Instantiate(Assets::Template<EndLevelHeroLineup>("EndOfLevelHeroRow"));
  lineup->OnGameAwake();
  // The level's hero by its record: a namesake of another record is not recruited.
  const auto levelHero = Hero(7, "Edith");
  // Both Ediths carry id 7, the level's heroId, so id and name can't tell them apart; only the
  // second squad holds the very record listed here.
  save->heroes = {levelHero};
  AddSquad(Hero(7, "Edith"), true);
  AddSquad(levelHero, false);
  AddSquad(Hero(2, "Oswin"), false);
  lineup->Prepare(island, node);

  struct Marks {
    std::string name;
    bool dead, fled, recruited;
    bool operator==(const Marks&) const = default;
  };
  // Reads the icons in use anew at each call, so it serves again after the second Prepare.
  const auto marks = [&] {
    std::vector<Marks> all;
    for (const Ref<EndLevelHeroIcon>& icon : lineup->Icons().InUse())
      all.push_back({icon->nameText->Term(), icon->dead->IsActiveSelf(), icon->fled->IsActiveSelf(),
                     icon->recruited->IsActiveSelf()});
    return all;
  };
  EXPECT_THAT(marks(),
              ElementsAre(Marks{"Edith", true, true, false}, Marks{"Edith", true, false, true},
                          Marks{"Oswin", true, false, false}));
  for (const Ref<EndLevelHeroIcon>& icon : lineup->Icons().InUse())
    EXPECT_FALSE(icon->blood->IsActiveSelf()) << "the blood setting reads off";

  // A second island shows only its own squads, on the same icons.
  const int made = lineup->Icons().Capacity();
  // Leaves only the first Edith of three squads. One icon stays in use and the capacity is
  // unchanged, so the two spare icons are kept for reuse rather than destroyed.
  island->english->allSquads.resize(1);
  lineup->Prepare(island, node);
  EXPECT_EQ(marks().size(), 1u);
  EXPECT_EQ(lineup->Icons().Capacity(), made);
}

TEST_F(DefendersTest, TheRevealTurnsEachFallenHeroOverAfterItsLead) {
  const Ref<EndLevelHeroLineup> lineup =
      Instantiate(Assets::Template<EndLevelHeroLineup>("EndOfLevelHeroRow"));
  lineup->OnGameAwake();
  test::PostedSounds sounds;
  // Prepares the row afresh, then steps the routine by hand with one frame run per step that still
  // had something to wait for. The frames counted, times kFrame, are the reveal's length; the step
  // that ends it adds none.
  const auto secondsOfReveal = [&] {
    lineup->Prepare(island, node);
    Routine<> reveal = lineup->Routine();
    int frames = 0;
    while (reveal.Step()) {
      RunFrames();
      ++frames;
    }
    return static_cast<float>(frames) * kFrame;
  };
  EXPECT_NEAR(secondsOfReveal(), 1.2f, 1.5f * kFrame) << "no fallen: two waits alone";
  // This also empties the list, so the next Take holds only the second reveal's sounds.
  EXPECT_THAT(sounds.Take(), testing::IsEmpty());
  AddSquad(Hero(1, "Aelfric"), false);
  AddSquad(Hero(2, "Oswin"), true);
  // The two waits of 1.2 s, and 0.6 s for each of two fallen: 1.2 + 2 x 0.6 = 2.4. Each wait ends
  // on a whole frame, so the tolerance is a frame wider than with no fallen.
  EXPECT_NEAR(secondsOfReveal(), 2.4f, 2.5f * kFrame);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/HeroDie", "UI/InGame/HeroDie"));
}

TEST_F(DefendersTest, ThePerformanceListNotesTheFallenAndTheFledAndGathersWhoStayed) {
  Make<UIManager>();
  const Ref<IslandUIManager> hub = Make<IslandUIManager>();
  const Ref<EndLevelStatsUI> list =
      Instantiate(Assets::FindTemplate("EndOfLevelScreen"), hub->transform)
          ->GetComponentInChildren<EndLevelStatsUI>(Inactive::Include);
  // The entries are made here, ahead of any Setup, so the capacity can be read before a squad
  // exists.
  list->OnAwake(hub);
  EXPECT_EQ(list->Entries().Capacity(), 6) << "ready before the first level ends";
  AddSquad(Hero(1, "Aelfric"), true);
  AddSquad(Hero(2, "Oswin"), false);
  list->Setup(island);
  std::vector<std::string> notes;
  for (const Ref<EndLevelHeroPerformanceUI>& entry : list->Entries().InUse())
    notes.push_back(entry->extraInfoText->Term());
  // Aelfric fled, yet reads as dead like Oswin, since neither squad has a hero agent and the
  // fallen note wins over the fled one.
  EXPECT_THAT(notes, ElementsAre("UI/GAMEPLAY/RESULTS/DEAD", "UI/GAMEPLAY/RESULTS/DEAD"));
  // Gathered by the hero's record, which lives on until the level's results are written.
  ASSERT_EQ(list->CoinAssignable().size(), 1u);
  // Flight decides who can be given coins, not the fallen note: both are noted as dead, but only
  // the squad without a requested evacuation is gathered.
  EXPECT_EQ(list->CoinAssignable().front()->Hero()->nameTerm, "Oswin") << "the one who stayed";
  // A replay's records replace these: the entry does not keep one alive.
  for (const Ref<Squad>& squad : island->english->allSquads) squad.As<EnglishSquad>()->hero.reset();
  // The squads held the only owning pointers, as the records were made inline for AddSquad.
  // Resetting them destroys the records, and an entry that owned its hero would still return one.
  EXPECT_FALSE(list->Entries().InUse().front()->Hero()) << "its record is gone";
  list->OnWipe(island);
  EXPECT_TRUE(list->Entries().InUse().empty());
  EXPECT_FALSE(list->CanAssignAny());
  // Entries no longer in use stay as children of the list, so a wipe has to switch them off or the
  // old level's heroes would remain on screen.
  for (const Ref<Transform>& child : list->transform->Children())
    if (child->sceneObject->GetComponent<EndLevelHeroPerformanceUI>())
      EXPECT_FALSE(child->sceneObject->IsActiveSelf());
}

class EndScreensTest : public test::EngineTest {
 protected:
  // Listens for the whole test. Each Take hands over what was posted since the one before, so a
  // Take whose result is ignored just discards earlier sounds.
  test::PostedSounds sounds;
};

/// The marks of a clip, in its order.
std::vector<std::string> MarksOf(const AnimationState& state) {
  std::vector<std::string> marks;
  for (const AnimationEvent& event : state.events) marks.push_back(event.operation);
  return marks;
}

// Finds a state by name in the controller's first layer only. The reference points into the
// controller asset and is good only while that stays loaded. A missing state throws with both
// names, so the test fails with a readable message.
const AnimationState& StateOf(std::string_view controller, std::string_view state) {
  for (const AnimationState& each :
       Assets::Get<AnimationController>(controller)->layers.at(0).states)
    if (each.name == AnimationName(state)) return each;
  throw std::runtime_error(fmt::format("{} has no {}", controller, state));
}

TEST_F(EndScreensTest, TheCardsClipsReachTheirMarksOnceAndInOrder) {
  // Marks are compared as text, so each must be spelled exactly as in the clip, "PlayCointSound"
  // included.
  const std::vector<std::string> withHeroes = {"PlayCointSound",       "VictorySplash",
                                               "EnemyLineupStart",     "StartKillStats",
                                               "StartHeroLineupStats", "DisappearStart"};
  std::vector<std::string> withoutHeroes = withHeroes;
  std::erase(withoutHeroes, "StartHeroLineupStats");
  const struct {
    const char* controller;
    std::vector<std::string> marks;
  } cards[] = {{"VictoryCard", withoutHeroes},
               {"DefeatCard", withHeroes},
               {"CongratulationsCard", withHeroes}};
  for (const auto& card : cards) {
    SCOPED_TRACE(card.controller);
    const AnimationState& show = StateOf(card.controller, "Show");
    // A looping clip would come round and reach its marks again.
    EXPECT_FALSE(show.loop);
    EXPECT_EQ(MarksOf(show), card.marks);
  }
  // A win without coins starts its card at 19/30 s: its coin part is over by then.
  const AnimationState& victory = StateOf("VictoryCard", "Show");
  // The clip's first mark, the coin sound, must lie at or before 19/30 s (about 0.633) and the
  // second, the splash, after it. A card started there then skips the coin sound and still plays
  // the splash.
  EXPECT_LE(victory.events.at(0).time, 19.0f / 30.0f);
  EXPECT_GT(victory.events.at(1).time, 19.0f / 30.0f);
  EXPECT_THAT(MarksOf(StateOf("HeroLineup", "Show")), ElementsAre("DoLineup"));
  EXPECT_LE(StateOf("EnemyIcon", "Drop").length, 0.6f);
  EXPECT_NEAR(StateOf("RewardObject", "Disappear").length, 0.3f, 0.05f);
  for (const char* once : {"Reveal", "Drop"}) EXPECT_FALSE(StateOf("EnemyIcon", once).loop);
  for (const char* once : {"Disappear", "Lost"}) EXPECT_FALSE(StateOf("RewardObject", once).loop);
  EXPECT_FALSE(StateOf("HeroIcon", "Dead").loop);
  EXPECT_FALSE(StateOf("VeryHardBanner", "Show").loop);
}

TEST_F(EndScreensTest, ACardPlaysFromTheFrameItIsPreparedAndHoldsWhileItsRowsPlay) {
  Make<UIManager>();
  const Ref<SceneObject> screen = Instantiate(Assets::FindTemplate("EndOfLevelScreen"));
  const Ref<EndLevelCard> card =
      screen->transform->Find("Victory Card")->sceneObject->GetComponent<EndLevelCard>();
  card->sceneObject->SetActive(false);
  card->Prepare({});
  EXPECT_TRUE(card->Playing()) << "read in the frame that it comes on";
  // The screen can slow game time, as it does on a flight, and a card on scaled time would slow
  // down with it.
  EXPECT_TRUE(card->animator->unscaledTime);
  EXPECT_TRUE(card->enemyLineup);
  EXPECT_FALSE(card->heroLineup) << "the victory's fallen have a row of their own";
  const Ref<EnemyLineup> row = card->enemyLineup;
  card->Prepare({});
  EXPECT_EQ(card->enemyLineup, row) << "found once";
  // Its clip stands still from the first step of what it waits for to the end of it.
  int steps = 0;
  // The count is a parameter because a coroutine's frame keeps its parameters but not a lambda's
  // captures. It is still a reference, so `steps` has to outlive the routine.
  const auto inner = [](int& count) -> Routine<> {
    ++count;
    co_yield NextFrame{};
    ++count;
  };
  card->StartRoutine(card->PauseRoutine(inner(steps)));
  // StartRoutine runs at once up to the first wait: the inner routine has counted once and the
  // clip already stands still, with no frame run.
  EXPECT_EQ(steps, 1);
  EXPECT_FLOAT_EQ(card->animator->speed, 0);
  RunFrames(2);
  EXPECT_EQ(steps, 2);
  EXPECT_FLOAT_EQ(card->animator->speed, 1);
  RunFor(3);
  EXPECT_FALSE(card->Playing());
}

TEST_F(EndScreensTest, TheItemPopupReportsItsGreyUntilItsAnimationIsDone) {
  const Ref<EndLevelItemPopup> popup =
      Instantiate(Assets::Template<EndLevelItemPopup>("EndOfLevelItemPopup"));
  popup->OnGameAwake();
  EXPECT_FALSE(popup->sceneObject->IsActiveSelf());
  // Each value the routine yields is the grey strength for that step, which its caller reads
  // through Current.
  Routine<float> shown = popup->Display(CreateAsset<HeroUpgradeDefinition>("Horn"));
  ASSERT_TRUE(shown.Step());
  EXPECT_FLOAT_EQ(shown.Current(), 1) << "the first grey comes with the showing";
  EXPECT_TRUE(popup->sceneObject->IsActiveSelf());
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/FoundItem"));
  int frames = 0;
  // The cap of 300 frames, 10 s, keeps a popup whose grey never reaches 0 from hanging the test;
  // the length check then fails instead.
  while (shown.Step() && shown.Current() > 0 && frames < 300) {
    RunFrames();
    ++frames;
  }
  // The zero is a yielded value of its own, and the routine ends only on the next Step. A caller
  // that reads the grey step by step therefore sees it reach 0 rather than stop at its last
  // strength.
  EXPECT_FLOAT_EQ(shown.Current(), 0);
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, 2.6f, 3 * kFrame) << "its clip's length";
  EXPECT_FALSE(shown.Step());
  EXPECT_FALSE(popup->sceneObject->IsActiveSelf());
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/NotificationOff"));
}

TEST_F(EndScreensTest, TheCampaignsStatisticsListTheirLinesByHowItEnded) {
  const Ref<VictoryStatsUIWrapper> host =
      Instantiate(Assets::Template<VictoryStatsUIWrapper>("EndOfLevelCampaignStats"));
  for (const Ref<IGameSetup>& hook : host->GetComponentsInChildren<IGameSetup>(Inactive::Include))
    hook->OnGameAwake();
  EXPECT_FALSE(host->sceneObject->IsActiveSelf());
  Profile::campaign = std::make_shared<CampaignSave>();
  auto stats = std::make_shared<CampaignStats>();
  stats->vikingsKilled = 41;
  // Clears the lines of the call before, shows the statistics to the end and returns the terms in
  // order. The lines stay up afterwards, so their values can be read until the next call.
  const auto lines = [&](GameOverReason why) {
    host->stats->Clear();
    Routine<> showing = host->ShowStats(stats, why, 0.4f);
    while (showing.Step()) RunFrames();
    std::vector<std::string> terms;
    for (const Ref<GameOverStatWidget>& line : host->stats->Lines().InUse())
      terms.push_back(line->locLabel->Term());
    return terms;
  };
  const std::vector<std::string> won = lines(GameOverReason::Won);
  EXPECT_EQ(won.size(), 9u);
  EXPECT_EQ(won.at(1), "GAME_OVER/STATS/VIKINGS_KILLED") << "no share completed after a win";
  EXPECT_EQ(host->stats->Lines().InUse().at(1)->valueText->GetText(), "41");
  Profile::campaign->hasCheckpoint = true;
  const std::vector<std::string> lost = lines(GameOverReason::VikingFrontier);
  // Both the reason and the checkpoint have changed since the win. The share completed now stands
  // second, where the kills stood, and a checkpoint line closes the list, making twelve lines
  // against nine.
  EXPECT_EQ(lost.size(), 12u);
  EXPECT_EQ(lost.at(1), "GAME_OVER/STATS/PERCENT_COMPLETE");
  EXPECT_EQ(lost.back(), "CHECKPOINT/STATS/NUM_LOST");
  EXPECT_EQ(host->stats->Lines().InUse().at(0)->valueText->GetText(), "")
      << "the difficulty, a term, on a line that showed a number before";
  sounds.Take();
  host->stats->FadeAway();
  EXPECT_EQ(sounds.Take().size(), 12u) << "the line sound on hiding too";
  Profile::campaign = nullptr;
}

TEST_F(EndScreensTest, ACancelledCreditsRollNeverCompletes) {
  const Ref<CreditsUI> roll = Instantiate(Assets::Template<CreditsUI>("CreditsRoll"));
  roll->OnGameAwake();
  int completed = 0;
  CreditsUI::onCreditsComplete.Add(roll, [&] { ++completed; });
  CreditsUI::Roll(CreditsUI::TextAlign::Left, kBlack);
  RunFor(1);
  CreditsUI::Cancel();
  RunFor(60);
  EXPECT_EQ(completed, 0);
  // The second roll shows that the handler does get called, so the zero above comes from the
  // cancel and not from a handler that was never reached.
  CreditsUI::Roll(CreditsUI::TextAlign::Center, kWhite);
  RunFor(180);
  EXPECT_EQ(completed, 1) << "a whole roll passes the top once";
}

/// The won-game screen under a hub whose level has its won state.
class WonGameTest : public DefendersTest {
 protected:
  // The defenders' fixture has been built first, so the save, level and island exist. The hub gets
  // its gameplay manager before the hooks run, and the hooks are gathered from the hub with
  // inactive objects included, so a screen that starts switched off is set up too.
  WonGameTest() {
    Make<UIManager>();
    hub = Make<IslandUIManager>();
    manager = Make<IslandGameplayManager>();
    hub->gameplay = manager;
    screen = Instantiate(Assets::Template<WonGameScreen>("WonGameScreen"), hub->transform);
    for (const Ref<IGameSetup>& hook : hub->GetComponentsInChildren<IGameSetup>(Inactive::Include))
      hook->OnGameAwake();
    // The same record as `save`, so a test that changes `save` changes the campaign that the
    // profile holds.
    Profile::campaign = save;
  }
  ~WonGameTest() override { Profile::campaign = nullptr; }

  test::PostedSounds sounds;
  Ref<IslandUIManager> hub;
  Ref<IslandGameplayManager> manager;
  Ref<WonGameScreen> screen;
};

TEST_F(WonGameTest, AFirstWinOnHardOpensVeryHardOnceAndSavesIt) {
  const struct {
    // The difficulty just won, the highest on offer before, and the highest on offer expected
    // after. Only the last case unlocks: Hard won with Hard on offer gives VeryHard. Winning
    // Normal opens nothing, and VeryHard already on offer isn't opened twice.
    Difficulty campaign, offered, after;
  } cases[] = {
      {Difficulty::Normal, Difficulty::Hard, Difficulty::Hard},
      {Difficulty::Hard, Difficulty::VeryHard, Difficulty::VeryHard},
      {Difficulty::Hard, Difficulty::Hard, Difficulty::VeryHard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} won, {} on offer", EnumName(c.campaign), EnumName(c.offered)));
    save->prefs.difficulty = c.campaign;
    Profile::userSave->maxDifficulty = c.offered;
    // Discards what came before the opening, so that the first sound heard below is the screen's
    // own.
    sounds.Take();
    screen->OpenMenu(island);
    EXPECT_TRUE(screen->IsGrey());
    RunFor(10);
    EXPECT_EQ(Profile::userSave->maxDifficulty, c.after);
    const bool unlocked = c.after != c.offered;
    // An unlock also moves the user's campaign preference to VeryHard; without one, it stays as it
    // was.
    EXPECT_EQ(Profile::userSave->campaignPrefs.difficulty == Difficulty::VeryHard, unlocked);
    const std::vector<std::string> heard = sounds.Take();
    EXPECT_EQ(std::ranges::count(heard, "UI/InGame/UnlockVeryHard"), unlocked ? 1 : 0);
    EXPECT_EQ(heard.front(), "Mus/GameWin");
    EXPECT_FALSE(screen->IsGrey()) << "the colour comes back for the credits";
    EXPECT_TRUE(screen->PlayingCredits());
    screen->OnWipe(island);
    EXPECT_FALSE(screen->IsOpen());
    // The user save is shared by the cases, so a preference left at VeryHard would make a case
    // without an unlock fail if one followed.
    Profile::userSave->campaignPrefs.difficulty = Difficulty::Normal;
  }
}

TEST_F(WonGameTest, AWipeClosesTheScreenAndLetsTheIslandsBeMadeAgain) {
  screen->OpenMenu(island);
  EXPECT_TRUE(screen->IsOpen());
  // Adds up the screen's entries in both static lists, so 0 after the wipe means that neither
  // still holds it.
  const auto blocked = [&] {
    return std::ranges::count(IslandGenerator::buildBlockers, screen.Get()) +
           std::ranges::count(IslandGenerator::threadBlockers, screen.Get());
  };
  EXPECT_EQ(blocked(), 2) << "no island is made in the background";
  EXPECT_FALSE(screen->replayButton->sceneObject->IsActiveSelf()) << "no replays allowed";
  screen->OnWipe(island);
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_FALSE(screen->sceneObject->IsActiveSelf());
  EXPECT_EQ(blocked(), 0);
}

TEST_F(WonGameTest, ReplayStopsTheVictoryMusic) {
  // Set before OpenMenu, since the replay button is expected to be on as soon as the screen has
  // opened.
  save->prefs.allowReplays = true;
  screen->OpenMenu(island);
  EXPECT_TRUE(screen->replayButton->sceneObject->IsActiveSelf());
  // Drops the sounds of the opening, so the stop must come from the button.
  sounds.Take();
  screen->HandleReplayButton();
  EXPECT_THAT(sounds.Take(), testing::Contains("Stop Mus/GameWin"));
  // Closing the screen takes it off the static blocker lists, which would otherwise carry it into
  // later tests.
  screen->OnWipe(island);
}

}  // namespace
}  // namespace skerwind
