/*
 * Checks the new game panel from its parts up to the whole. Seed parsing, the hero card's redraw
 * flags and voice, and the upgrade carousel with its icons and names are tested alone; the later
 * tests boot a full game session and work the panel through its own methods and a simulated pad or
 * pointer. In the panel each of two cards holds a hero, a trait carousel and an item carousel, and
 * beginning a campaign takes the heroes out of the cards. The session tests wait after each input,
 * because menus, fades and lifts take time to settle.
 */
#include <climits>
#include <map>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/text/text.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene.h"
#include "game/foundation/access/resource_list.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/generation/hero_customizer.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/upgrades/hero_traits.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/newgame/new_game_animators.h"
#include "game/menus/newgame/new_game_hero_selector.h"
#include "game/menus/newgame/new_game_inventory_prompt.h"
#include "game/menus/newgame/new_game_options_popup.h"
#include "game/menus/newgame/upgrade_carousel.h"
#include "game/menus/newgame/upgrade_carousel_items.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_save.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/uikit/widgets/multi_select_widget.h"
#include "lab/game_session.h"
#include "lab/player.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using Upgrade = UpgradeCarousel::Upgrade;

// Hex is read as a 32-bit pattern: 0xFFFFFFFF becomes -1 and 0x80000000 becomes INT_MIN, while
// 0x100000000 needs a 33rd bit and is refused. Leading zeros do not count towards that limit.
// Decimal takes a sign and must lie within int, so 2147483648 is refused although the same value
// passes in hex. Blanks are dropped at both ends and after the 0x; the prefix must be in lower
// case, and any other character refuses the whole text.
TEST(NewGameSeed, ParsesHexAndDecimalExactlyAndRefusesAllElse) {
  // Two of the texts are split literals on purpose. A hex escape swallows the hex digits after it,
  // so "\x01" and "5" must stand apart, and "\0" followed by a 2 would be read as one octal
  // escape. The length 3 keeps the null inside the string; without it the text would end after the
  // 4 and pass as a valid seed.
  const struct {
    std::string text;
    std::optional<int> seed;
  } cases[] = {
      {"0x7fffffff", INT_MAX},
      {"0xFFFFFFFF", -1},
      {"0x80000000", INT_MIN},
      {"0x2A", 42},
      {"0x000000002a", 42},
      {"0x 2a ", 42},
      {"0x100000000", {}},
      {"0x", {}},
      {"0X10", {}},
      {"0x-1", {}},
      {"0x0x1", {}},
      {"-5", -5},
      {" 42\t", 42},
      {"+7", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", {}},
      {"-2147483649", {}},
      {"", {}},
      {"   ", {}},
      {"-", {}},
      {"4 2", {}},
      {"42abc", {}},
      {"1,000", {}},
      {"\x01"
       "5",
       {}},
      {"5\x7f", {}},
      {"\xff\xfe", {}},
      {"\xc3\xa9", {}},
      {std::string(5000, '9'), {}},
      {std::string("4\0"
                   "2",
                   3),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NewGameOptionsPopup::ParseSeed(c.text), c.seed);
  }
}

struct HeroCustomizerTest : test::EngineTest {};

TEST_F(HeroCustomizerTest, AnUpgradeThatShapesTheLookRedrawsThePortraitOnTheWayInAndOut) {
  const Ref<HeroCustomizer> card = Make<HeroCustomizer>();
  card->Init(false);
  Upgrade shaping, plain;
  for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList()) {
    // Keeps the last trait of each sort; which ones they are does not matter, only that
    // affectsPortrait differs.
    if (def->TypeEnum() != HeroUpgradeTypeEnum::Trait) continue;
    (def->affectsPortrait ? shaping : plain) = def;
  }
  ASSERT_TRUE(shaping && plain);
  // Clears the flags, makes one change and returns what that change alone has marked. The order of
  // the calls below counts, since each starts from the trait that the one before left in place.
  const auto dirtAfter = [&](auto change) {
    card->dirtyFlags = HeroGeneratorUI::None;
    change();
    return card->dirtyFlags;
  };
  const auto both = static_cast<HeroGeneratorUI::ChangeFlags>(HeroGeneratorUI::Banner |
                                                              HeroGeneratorUI::Portrait);
  EXPECT_EQ(dirtAfter([&] { card->SetTrait(shaping); }), both);
  EXPECT_EQ(dirtAfter([&] { card->SetTrait(plain); }), both) << "the old trait counts";
  // From plain to plain neither the old nor the new trait shapes the face, so only the banner is
  // marked. The two calls before had the shaping trait on one side or the other, and so marked the
  // portrait as well.
  EXPECT_EQ(dirtAfter([&] { card->SetTrait(plain); }), HeroGeneratorUI::Banner);
  EXPECT_EQ(dirtAfter([&] { card->SetItem(plain); }), HeroGeneratorUI::None);
  EXPECT_EQ(dirtAfter([&] { card->hasDeluxe(false); }), HeroGeneratorUI::None);
  EXPECT_EQ(dirtAfter([&] { card->hasDeluxe(true); }), HeroGeneratorUI::Portrait);
}

// The card speaks with the giant's voice for the hero's sex when that voice has a word for it, and
// with the hero's own voice otherwise.
TEST_F(HeroCustomizerTest, ACardSpeaksWithItsGiantsVoiceOnlyWhereThatVoiceHasASound) {
  const Ref<HeroCustomizer> card = Make<HeroCustomizer>();
  card->Init(false);
  card->heroDef = std::make_shared<HeroDefinition>(0);
  // The tag picks which of the giant's voices is asked; with Male, setting maleVoice is enough.
  card->heroDef->propertyBank.AddTag("Gender", "Male");
  card->heroDef->voice = CreateAsset<HeroVoice>();
  card->heroDef->voice->portraitSelectAudio = SoundEventReference("Sfx/Characters/Own");
  const Ref<HeroTraitGiant> giant = CreateAsset<HeroTraitGiant>();
  giant->maleVoice = CreateAsset<HeroVoice>();
  card->SetTrait(giant);
  const struct {
    std::string giantSound;
    std::string heard;
  } cases[] = {{"Sfx/Characters/Giant", "Sfx/Characters/Giant"}, {"", "Sfx/Characters/Own"}};
  for (const auto& c : cases) {
    // The giant keeps its voice in both cases and only the sound inside changes, so the fallback
    // must look at the sound itself and not just at whether there is a voice.
    giant->maleVoice->portraitSelectAudio = SoundEventReference(c.giantSound);
    EXPECT_EQ(card->heroSelectAudio().Name(), c.heard) << "giant's: '" << c.giantSound << "'";
  }
}

// A carousel and three items to put in it. With the empty entry on show, which is how most of
// these tests use it, entry 0 is empty and A, B and C are 1, 2 and 3, so the strip repeats every
// four positions. The two listeners record announced picks and count snaps.
struct CarouselTest : test::CanvasTest {
  CarouselTest() {
    Show("[{name: Row, extends: CarouselRow}]");
    carousel = Find<UpgradeCarousel>("Carousel");
    carousel->Initialize("NEW_GAME/ITEM");
    for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList())
      if (def->TypeEnum() == HeroUpgradeTypeEnum::Item && items.size() < 3) items.push_back(def);
    // An EXPECT, because gtest's fatal checks cannot be used in a constructor.
    EXPECT_EQ(items.size(), 3u);
    carousel->onSelectedUpgradeChanged.Add(carousel, [this](Upgrade u) { announced.push_back(u); });
    carousel->onSnapToPosition.Add(carousel, [this](int, Upgrade) { ++snaps; });
    sounds.Take();
  }

  Ref<UpgradeCarousel> carousel;
  std::vector<Upgrade> items;  // A, B, C
  std::vector<Upgrade> announced;
  int snaps = 0;
  test::PostedSounds sounds;
};

// The raw index runs on without limit and is wrapped only to find the entry. Three steps from 1
// lead to 4, and 4 modulo 4 is the empty entry 0; one step down from 0 leads to -1, which wraps to
// 3, item C.
TEST_F(CarouselTest, StepsRoundTheEndlessStripAndSkipsWhatIsUnavailable) {
  carousel->Setup(items, true);
  carousel->SetValue(1, true);
  for (int i = 0; i < 3; ++i) carousel->IncrementHandler();
  EXPECT_EQ(carousel->rawIdx(), 4);
  EXPECT_EQ(carousel->selectedUpgrade(), nullptr) << "m(4, 4) is the empty entry";
  carousel->SetValue(0, true);
  carousel->DecrementHandler();
  EXPECT_EQ(carousel->rawIdx(), -1);
  EXPECT_EQ(carousel->selectedUpgrade(), items[2]);

  carousel->SetValue(2, true);  // B
  // Entry 3 is barred, so a step up from 2 goes on to 4 and a step down from there passes 3 again
  // on its way to 2.
  carousel->SetUnavailableUpgrade(items[2]);
  carousel->IncrementHandler();
  EXPECT_EQ(carousel->rawIdx(), 4) << "C is skipped";
  carousel->DecrementHandler();
  EXPECT_EQ(carousel->rawIdx(), 2) << "back over C to B";
  EXPECT_THAT(sounds.Take(), testing::Each(testing::Eq("UI/Menu/Toogle")));
}

TEST_F(CarouselTest, FewerThanTwoChoicesDisableTheArrowsAndRefuseEveryStep) {
  carousel->Setup({items[0]}, true);
  // With A barred, only the empty entry is left to choose, so there is nowhere to go. The step and
  // the random pick leave the index at 0 and make one error sound between them.
  carousel->SetUnavailableUpgrade(items[0]);
  EXPECT_FALSE(carousel->IsNavigable());
  EXPECT_TRUE(carousel->prevArrow->Disabled());
  EXPECT_TRUE(carousel->nextArrow->Disabled());
  carousel->IncrementHandler();
  carousel->SetRandom(true);
  EXPECT_EQ(carousel->rawIdx(), 0);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));

  // Without the empty entry and without items there is no entry at all, and -1 stands for no
  // selection.
  carousel->alwaysShowEmpty = false;
  carousel->Setup({}, true);
  EXPECT_EQ(carousel->rawIdx(), -1);
  EXPECT_EQ(carousel->selectedUpgrade(), nullptr);
}

// With false, Setup tries to keep the current pick in the new list, and a pick that survives is
// not announced again. A listener on the index alone would miss the second case, where the entry
// changes under an index that does not.
TEST_F(CarouselTest, ANewListKeepsItsPickOrSaysThatTheEntryChangedAtTheSameIndex) {
  carousel->Setup(items, true);
  carousel->SetValue(items[1], true);
  announced.clear();
  carousel->Setup({items[2], items[1]}, false);
  EXPECT_EQ(carousel->selectedUpgrade(), items[1]);
  EXPECT_TRUE(announced.empty());

  carousel->alwaysShowEmpty = false;
  // With true the selection starts over: B was picked and is in this list too, yet the index goes
  // to 0, which is A.
  carousel->Setup({items[0], items[1]}, true);
  EXPECT_EQ(carousel->rawIdx(), 0);
  announced.clear();
  int indexChanges = 0;
  carousel->onIdxChanged.Add(carousel, [&](int) { ++indexChanges; });
  // A is gone and C now stands at its index 0. The index event stays quiet and the upgrade event
  // has to report the change.
  carousel->Setup({items[2]}, false);
  EXPECT_EQ(carousel->rawIdx(), 0);
  EXPECT_EQ(indexChanges, 0);
  EXPECT_THAT(announced, ElementsAre(items[2]));
}

TEST_F(CarouselTest, TakingTheOthersPickSwapsOnlyWhenTheOwnerGivesItUp) {
  carousel->Setup(items, true);
  carousel->SetValue(items[0], true);
  carousel->SetUnavailableUpgrade(items[1]);
  Upgrade given;
  bool allow = false;
  // Stands in for the other card's owner. It is given the pick that this carousel had before and,
  // if it agrees, bars that one here in place of B, which frees B.
  carousel->forceOtherToChange = {carousel, [&](Upgrade previous, bool) {
                                    given = previous;
                                    if (allow) carousel->SetUnavailableUpgrade(previous);
                                    return allow;
                                  }};
  // A refusal does not restore the earlier pick: the carousel had A and ends on the empty entry,
  // so the test must select A again before its second try.
  EXPECT_FALSE(carousel->SetValue(items[1], true));
  EXPECT_EQ(carousel->rawIdx(), 0) << "left on the empty entry";
  EXPECT_EQ(given, items[0]);
  allow = true;
  carousel->SetValue(items[0], true);
  EXPECT_TRUE(carousel->SetValue(items[1], true));
  EXPECT_EQ(carousel->selectedUpgrade(), items[1]);
}

TEST_F(CarouselTest, ARandomPickIsNeverTheEmptyEntryNorAnUnavailableOne) {
  carousel->Setup(items, true);
  carousel->SetUnavailableUpgrade(items[0]);
  // The pick is random, so one draw would prove little. Only B and C are allowed; the empty entry
  // and A must not come up in any of the 40.
  for (int i = 0; i < 40; ++i) {
    carousel->SetRandom(true);
    EXPECT_NE(carousel->selectedUpgrade(), nullptr);
    EXPECT_NE(carousel->selectedUpgrade(), items[0]);
  }
}

TEST_F(CarouselTest, ASpinShowsAtMostTwoViewsAndSnapsOnceOnArrival) {
  carousel->Setup(items, true);
  // Snaps made while the list was set up do not count.
  snaps = 0;
  carousel->SetValue(3, false);
  size_t most = 0;
  float last = carousel->CurrentPos();
  // The cap keeps a spin that never arrives from looping for ever; the check after the loop then
  // fails instead.
  for (int frame = 0; frame < 200 && carousel->CurrentPos() != 3; ++frame) {
    RunFrames(1, 1.0f);  // A long frame moves it no further than 0.025 s would.
    // The most that one step may cover is 0.025 * 8 * 3 + 0.025 * 3 = 0.675 positions, however
    // long the frame was.
    EXPECT_LE(carousel->CurrentPos() - last, 0.025f * 8 * 3 + 0.025f * 3 + 1e-4f);
    last = carousel->CurrentPos();
    most = std::max(most, carousel->ItemsInUse().size());
  }
  EXPECT_EQ(carousel->CurrentPos(), 3);
  EXPECT_LE(most, 2u);
  EXPECT_EQ(snaps, 1);
  EXPECT_EQ(carousel->ItemsInUse().size(), 1u);
}

// An icon's look, worked by hand from where it stands and what the carousel is doing: near is 1
// centred and 0 from half a position away; the focus ring grows with near squared, the swell and
// the glow with near, and the fade with the distance squared.
TEST_F(CarouselTest, AnIconsLookFollowsItsDistanceFromTheCentreAndTheCarouselsState) {
  carousel->Setup(items, true);
  carousel->SetValue(1, true);
  ASSERT_EQ(carousel->ItemsInUse().size(), 1u);
  const Ref<UpgradeCarouselItemIcon> icon = carousel->ItemsInUse()[0].As<UpgradeCarouselItemIcon>();
  ASSERT_TRUE(icon && icon->maskedSprite);
  // Taken from the icon itself, so the expected widths follow the template when its ring is
  // changed.
  const float ring = icon->focusBorderSettings.width;
  ASSERT_GT(ring, 0) << "the template's second border is the focus ring";
  using State = UIInteractable::State;
  // A quarter away, near is 1 - 0.25 / 0.5 = 0.5: the ring is a quarter of its width, the alpha 1
  // - 0.0625 = 0.9375, the scale 1 - 0.0625 / 2 = 0.96875 and the glow 1 + 0.05 * 0.5 = 1.025. The
  // flash at its height adds 0.1 to the swell and 0.4 to the glow. That swell does not fade with
  // near, so half away the scale is 0.875 * 1.1 = 0.9625, while the glow is back at 1.
  const struct {
    std::string what;
    float away;
    State state;
    bool available;
    float flash;  // The flash animator's value; 0.5 is the height of its glow.
    float alpha, ringWidth, scale, glow, saturation, brightness;
  } cases[] = {
      {"centred, at rest", 0, State::None, true, 0, 1, 0, 1, 1, 1, 1},
      {"centred, focused", 0, State::Focus, true, 0, 1, ring, 1, 1.05f, 1, 1},
      {"a quarter away, focused", 0.25f, State::Focus, true, 0, 0.9375f, ring / 4, 0.96875f, 1.025f,
       1, 1},
      {"half away, focused", 0.5f, State::Focus, true, 0, 0.75f, 0, 0.875f, 1, 1, 1},
      {"one away", 1, State::Focus, true, 0, 0, 0, 0.5f, 1, 1, 1},
      {"centred, hovered", 0, State::Hover, true, 0, 1, 0, 1.03f, 1.2f, 1, 1},
      {"centred, pressed", 0, State::PointerButtonDown, true, 0, 1, 0, 0.95f, 1.1f, 1, 1},
      {"hovered at the flash's height", 0, State::Hover, true, 0.5f, 1, 0, 1.13f, 1.6f, 1, 1},
      {"half away at the flash's height", 0.5f, State::None, true, 0.5f, 0.75f, 0, 0.9625f, 1, 1,
       1},
      {"unavailable, focused", 0, State::Focus, false, 0, 1, 0, 1, 1, 0.5f, 0.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    icon->Setup(c.available ? items[0] : items[1], 5, c.state, c.available);
    icon->SetState(c.state);
    icon->flash->SetCurrent(c.flash);
    // The icon stands at position 5 and the carousel at a distance of c.away before it, so only
    // the difference between the two matters.
    icon->Animate(5 - c.away, 5, true);
    EXPECT_NEAR(icon->fadeGroup->alpha, c.alpha, 1e-4f);
    EXPECT_NEAR(icon->maskedSprite->borders[1].width, c.ringWidth, 1e-4f);
    EXPECT_NEAR(icon->iconRect->LocalScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(icon->iconRect->LocalScale().z, c.glow, 1e-4f);
    EXPECT_EQ(icon->maskedSprite->saturation(), c.saturation);
    EXPECT_EQ(icon->maskedSprite->brightness(), c.brightness);
  }
  icon->Setup(nullptr, 6, State::None, true);
  EXPECT_FALSE(icon->sceneObject->IsActiveSelf()) << "without an upgrade the icon goes";
}

// While the carousel spins from 2 towards 3, the entry on its way in lies over the one leaving.
TEST_F(CarouselTest, TheIconOnItsWayInStandsOneSortingStepAboveTheOneLeaving) {
  // Without the empty entry positions 2 and 3 both hold an upgrade, C and then A again, so both
  // have an icon to compare.
  carousel->alwaysShowEmpty = false;
  carousel->Setup(items, true);
  carousel->SetValue(2, true);
  carousel->IncrementHandler();
  // One short frame leaves the carousel between the two positions; a longer run could arrive and
  // give back the leaving icon.
  RunFrames(1, 0.01f);
  ASSERT_GT(carousel->CurrentPos(), 2);
  ASSERT_LT(carousel->CurrentPos(), 3);
  std::map<int, Ref<UpgradeCarouselItemIcon>> at;
  for (const Ref<UpgradeCarouselItem>& item : carousel->ItemsInUse())
    at[item->pos] = item.As<UpgradeCarouselItemIcon>();
  ASSERT_TRUE(at[2] && at[3]);
  EXPECT_EQ(at[3]->canvas->sortingOrder, at[3]->defaultSortOrder + 1);
  EXPECT_EQ(at[2]->canvas->sortingOrder, at[2]->defaultSortOrder);
}

// The names under the icons: dimmed to three quarters for what cannot be chosen, empty for the
// empty entry, and one label for two neighbouring positions that hold the same upgrade.
TEST_F(CarouselTest, TheNamesRowSharesOneLabelBetweenTwoEqualNeighbours) {
  carousel->Setup(items, true);
  const Ref<UpgradeCarouselSlave> names = Find<UpgradeCarouselSlave>("Names");
  const auto labels = [&] { return names->items.InUse().size(); };
  // The row is driven by hand here, with the carousel at rest: the call names the place between
  // positions 3 and 4 and the upgrade at each side.
  names->OnDisplayUpdated(3.5f, 4, items[0], items[0]);
  EXPECT_EQ(labels(), 1u);
  names->OnDisplayUpdated(3.5f, 4, items[0], items[1]);
  EXPECT_EQ(labels(), 2u);

  carousel->SetUnavailableUpgrade(items[1]);
  names->OnSnapToPosition(1, items[0]);
  names->OnDisplayUpdated(1, 2, items[0], items[1]);
  // Finds the label by the upgrade it shows, since the order of labels in use is not part of the
  // rule. The -1 is no possible alpha, so a missing label also fails the comparison.
  const auto inkOf = [&](const Upgrade& upgrade) {
    for (const Ref<UpgradeCarouselItem>& item : names->items.InUse())
      if (item->upgradeDef == upgrade)
        return item.As<UpgradeCarouselItemName>()->text->GetColor().a;
    ADD_FAILURE() << "no label shows it";
    return -1.0f;
  };
  // The label's own full colour is the base, so the three quarters hold for whatever alpha the
  // template has.
  const float ink = names->items.InUse()[0].As<UpgradeCarouselItemName>()->textColor.a;
  EXPECT_NEAR(inkOf(items[0]), ink, 1e-4f);
  EXPECT_NEAR(inkOf(items[1]), ink * 0.75f, 1e-4f) << "what cannot be chosen is dimmed";

  names->OnSnapToPosition(0, nullptr);
  const Ref<UpgradeCarouselItemName> empty = names->items.InUse()[0].As<UpgradeCarouselItemName>();
  EXPECT_EQ(empty->text->GetText(), "");
}

// The whole game, as a player meets the panel: a fresh profile, and the menus on.
struct NewGamePopupTest : testing::Test {
  NewGamePopupTest() {
    session.Boot();
    // All of these are needed: the save loaded, the panel made, and the home state active. The
    // panel's cards read the save, and OpenMenu works through the panel's instance.
    session.Until("the menus", [] {
      return Profile::userSave && !Profile::Loading() && NewGameOptionsPopup::instance &&
             Stack::Instance()->stateHome->sceneObject->IsActiveInHierarchy();
    });
    // Listening starts only now, so the sounds of booting never reach a test.
    sounds.emplace();
  }
  // The session's result is checked for every test of this fixture, so a game that ends badly
  // fails the test even if its own checks passed.
  ~NewGamePopupTest() override { EXPECT_EQ(session.Finish(), 0); }

  static Ref<NewGameOptionsPopup> Popup() { return NewGameOptionsPopup::instance; }
  // The first upgrades of a kind in the resource list's order. It may return fewer than count, so
  // a caller that needs them all has to check.
  static std::vector<Upgrade> Of(HeroUpgradeTypeEnum type, size_t count) {
    std::vector<Upgrade> found;
    for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList())
      if (def->TypeEnum() == type && found.size() < count) found.push_back(def);
    return found;
  }

  lab::GameSession session{{}, lab::GameSession::Drawing::Off};
  std::optional<test::PostedSounds> sounds;
};

TEST_F(NewGamePopupTest, OpensOnTheStoredChoicesWithinTheHighestDifficultyOnOffer) {
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  EXPECT_EQ(Popup()->GetDifficulty(), Difficulty::Normal);
  EXPECT_TRUE(Popup()->Tutorial());
  EXPECT_FALSE(Popup()->AllowReplayLevel());
  EXPECT_EQ(Popup()->DifficultySetting()->max, static_cast<int>(Difficulty::Hard));
  EXPECT_EQ(Popup()->DifficultySetting()->min, static_cast<int>(Difficulty::Easy));
  const Shared<HeroDefinition> left = Popup()->HeroSelectors()[0]->heroCustomizer->heroDef;
  Popup()->CloseMenu();

  // The stored difficulty lies above the highest on offer and is brought down to Hard. The second
  // value is skipTutorial, so a stored true makes Tutorial() false.
  Profile::userSave->campaignPrefs = {Difficulty::VeryHard, true, true};
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  EXPECT_EQ(Popup()->GetDifficulty(), Difficulty::Hard);
  EXPECT_FALSE(Popup()->Tutorial());
  EXPECT_TRUE(Popup()->AllowReplayLevel());
  // The same shared hero and not just an equal one: closing the panel without beginning leaves the
  // cards as they were dealt.
  EXPECT_EQ(Popup()->HeroSelectors()[0]->heroCustomizer->heroDef, left)
      << "reopening keeps the heroes";
  Popup()->CloseMenu();
}

TEST_F(NewGamePopupTest, ChoosingTheOtherCardsItemSwapsTheTwoAndFlashesTheOther) {
  for (const Upgrade& item : Of(HeroUpgradeTypeEnum::Item, 3))
    Profile::userSave->inventory->Add(item, 0, true);
  // The cards were dealt as the game started, before these items were found; a campaign's start
  // takes their heroes, and the next opening deals anew with the items.
  for (const Ref<NewGameHeroSelector>& card : Popup()->HeroSelectors()) {
    Ref<HeroUpgradeDefinition> trait, item;
    card->ExtractHero(trait, item);
  }
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  const Ref<UpgradeCarousel> left = Popup()->HeroSelectors()[0]->itemCarousel;
  const Ref<UpgradeCarousel> right = Popup()->HeroSelectors()[1]->itemCarousel;
  const Upgrade mine = left->selectedUpgrade();
  const Upgrade theirs = right->selectedUpgrade();
  ASSERT_TRUE(mine && theirs);
  ASSERT_NE(mine, theirs) << "the two cards never share an item";
  int flashes = 0;
  // The handler sits on the right card, the one that did not make the choice, and counts one flash
  // for the whole swap.
  right->onFlash.Add(right, [&](float hold) {
    EXPECT_EQ(hold, 0.15f);
    ++flashes;
  });
  EXPECT_TRUE(left->SetValue(theirs, true));
  EXPECT_EQ(left->selectedUpgrade(), theirs);
  EXPECT_EQ(right->selectedUpgrade(), mine);
  EXPECT_EQ(flashes, 1);
  // After the swap each card bars what the other now holds, so the bars have to trade places
  // together with the picks.
  EXPECT_TRUE(left->isUnavailable(mine));
  EXPECT_TRUE(right->isUnavailable(theirs));
  Popup()->CloseMenu();
}

// ProcessSeed is the whole step into a campaign: it parses the seed, stores the preferences,
// counts the campaign and moves the heroes and their upgrades over from the cards.
TEST_F(NewGamePopupTest, BeginningStoresTheChoicesAndMovesBothHeroesIntoTheCampaign) {
  const std::vector<Upgrade> consumables = Of(HeroUpgradeTypeEnum::Consumable, 1);
  ASSERT_EQ(consumables.size(), 1u);
  Profile::userSave->inventory->Add(consumables[0], 0, true);
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  Popup()->HeroSelectors()[0]->itemCarousel->SetValue(consumables[0], true);
  // Entry 0 is the empty one. With nothing on the right card, the campaign's inventory must hold
  // exactly the left card's consumable.
  Popup()->HeroSelectors()[1]->itemCarousel->SetValue(0, true);
  Popup()->DifficultySetting()->SetValueHandler(static_cast<int>(Difficulty::Hard));
  sounds->Take();
  // Compared before and after, so the check does not depend on how many campaigns the profile has
  // counted.
  const int campaignsBefore = Profile::userSave->campaignCount;
  EXPECT_TRUE(Popup()->ProcessSeed("0x2A"));
  EXPECT_THAT(sounds->Take(), testing::Contains("UI/Menu/NewGameHard"));
  ASSERT_TRUE(Profile::campaign);
  EXPECT_EQ(Profile::campaign->seed, 42);
  EXPECT_EQ(Profile::userSave->campaignCount, campaignsBefore + 1);
  EXPECT_EQ(Profile::userSave->campaignPrefs.difficulty, Difficulty::Hard);
  EXPECT_FALSE(Profile::userSave->campaignPrefs.skipTutorial);
  ASSERT_EQ(Profile::campaign->heroes.size(), 2u);
  EXPECT_EQ(Profile::campaign->heroes[0]->id, 0);
  EXPECT_EQ(Profile::campaign->heroes[1]->id, 1);
  EXPECT_FALSE(Profile::campaign->heroes[0]->itemUpgrade) << "a consumable is no hero's item";
  ASSERT_EQ(Profile::campaign->inventory.size(), 1u);
  EXPECT_EQ(Profile::campaign->inventory[0]->definition, consumables[0]);
  // Its hero now belongs to the campaign, so the card has to be dealt again before the panel can
  // offer one.
  EXPECT_TRUE(Popup()->HeroSelectors()[0]->NeedsReset());
  EXPECT_FALSE(Popup()->ProcessSeed("0X10")) << "a refusal starts nothing";
  // Once a campaign has begun, OK and a valid seed still report success but change nothing: the
  // seed stays 42 and not 7, and the count does not move. A double press therefore cannot make two
  // campaigns.
  EXPECT_TRUE(Popup()->HandleOKButton());
  EXPECT_TRUE(Popup()->ProcessSeed("7"));
  EXPECT_EQ(Profile::userSave->campaignCount, campaignsBefore + 1) << "a second press makes none";
  EXPECT_EQ(Profile::campaign->seed, 42);
  // Follows the start through to the level, which shows that the campaign built from these choices
  // can be played.
  session.Until("the first level",
                [] { return Stack::Instance()->stateLevel->sceneObject->IsActiveInHierarchy(); });
}

TEST_F(NewGamePopupTest, RollingTheHeroRedrawsTheCardAndExtractingEmptiesIt) {
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  const Ref<HeroCustomizer> card = Popup()->HeroSelectors()[0]->heroCustomizer;
  const int seed = card->seed;
  sounds->Take();
  card->IncrementHandler();
  EXPECT_NE(card->seed, seed);
  EXPECT_THAT(sounds->Take(), testing::Contains("UI/Menu/Toogle"));
  // Compared with the other card, as a roll must not give both heroes the same name.
  EXPECT_NE(card->heroDef->nameTerm,
            Popup()->HeroSelectors()[1]->heroCustomizer->heroDef->nameTerm);
  Ref<HeroUpgradeDefinition> trait, item;
  // The hero is returned and the trait and item come out through the two references. The card
  // keeps its two upgrade slots but empties them, so code that indexes upgrades stays in range.
  const Shared<HeroDefinition> hero = card->ExtractHero(trait, item);
  EXPECT_TRUE(hero);
  EXPECT_FALSE(card->heroDef);
  EXPECT_EQ(card->upgrades.size(), 2u);
  EXPECT_FALSE(card->upgrades[0] || card->upgrades[1]);
  Popup()->CloseMenu();
}

// A carousel's dash marks the row that the pad or the pointer is on. At rest it draws nothing, or
// the item row's would stand as a stray rule on the card's foot.
TEST_F(NewGamePopupTest, ACarouselsDashShowsOnlyWhileThePadIsOnItsRow) {
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  // A dash is matched to its carousel through its driver. Inactive ones are searched too, so a
  // dash that is switched off at rest is still found; -1 marks a carousel that has none.
  const auto dashAlpha = [](const Ref<UpgradeCarousel>& carousel) {
    for (const Ref<UpgradeCarouselDashAnimator>& dash :
         FindAll<UpgradeCarouselDashAnimator>(Inactive::Include))
      if (dash->driver == carousel) return dash->GetComponent<Graphic>()->GetColor().a;
    ADD_FAILURE() << "the carousel has no dash";
    return -1.0f;
  };
  const Ref<NewGameHeroSelector> left = Popup()->HeroSelectors()[0];
  for (const Ref<NewGameHeroSelector>& card : Popup()->HeroSelectors()) {
    EXPECT_EQ(dashAlpha(card->traitCarousel), 0);
    EXPECT_EQ(dashAlpha(card->itemCarousel), 0);
  }
  lab::Player hands(session);
  hands.Pad(PadElement::LeftShoulder);
  session.Wait(0.5f);
  ASSERT_EQ(UIManager::Instance()->ActiveMenu(), left);
  // Steps down until the trait row has the focus, so the test does not depend on which row the
  // card focuses first. The limit of four presses turns a row that is out of reach into a failure
  // and not an endless loop.
  for (int press = 0;
       left->GetCurrentNavigable() != left->traitCarousel->GetComponent<IUINavigable>(); ++press) {
    ASSERT_LT(press, 4) << "the pad never reached the trait";
    hands.Pad(PadElement::Down);
  }
  session.Wait(0.5f);
  EXPECT_GT(dashAlpha(left->traitCarousel), 0.9f);
  EXPECT_EQ(dashAlpha(left->itemCarousel), 0);
  Popup()->CloseMenu();
}

// The portrait's second border is the card's focus ring: nothing while another row or card has the
// focus, the template's look while the pad is on the card itself.
TEST_F(NewGamePopupTest, TheCardsPortraitGrowsItsRingOnlyWhileTheCardHasTheFocus) {
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  const Ref<NewGameHeroSelector> left = Popup()->HeroSelectors()[0];
  const Ref<HeroCustomizer> card = left->heroCustomizer;
  ASSERT_TRUE(card->portraitSprite);
  // The card's own settings are the full ring to compare with, so the test follows the template.
  const MaskedSprite::BorderSettings focused = card->focusBorderSettings;
  ASSERT_GT(focused.width, 0);
  // Returns a copy of the border as it is at the moment of the call; a stored one would not see
  // the animation.
  const auto ring = [&] { return card->portraitSprite->borders.at(1); };
  // The outline is checked beside the width, because an outline left on a border of no width could
  // still draw a line.
  EXPECT_EQ(ring().width, 0);
  EXPECT_EQ(ring().outlineWidth, 0);
  lab::Player hands(session);
  hands.Pad(PadElement::LeftShoulder);
  session.Wait(0.5f);
  ASSERT_EQ(UIManager::Instance()->ActiveMenu(), left);
  const Ref<IUINavigable> portrait = card->GetComponent<IUINavigable>();
  for (int press = 0; left->GetCurrentNavigable() != portrait; ++press) {
    ASSERT_LT(press, 4) << "the pad never reached the portrait";
    hands.Pad(PadElement::Up);
  }
  session.Wait(1);
  EXPECT_NEAR(ring().width, focused.width, 1e-3f);
  EXPECT_NEAR(ring().outlineWidth, focused.outlineWidth, 1e-2f);
  // One row down takes the focus off the portrait but leaves the card active, so the ring must
  // follow the focused row and not the open card.
  hands.Pad(PadElement::Down);
  session.Wait(1);
  EXPECT_NE(left->GetCurrentNavigable(), portrait);
  EXPECT_NEAR(ring().width, 0, 1e-3f);
  EXPECT_NEAR(ring().outlineWidth, 0, 1e-2f);
  Popup()->CloseMenu();
}

// The card is a menu of its own above the panel. Back there must close both, and not just step out
// to the settings.
TEST_F(NewGamePopupTest, BackOnACardClosesTheWholePanel) {
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  lab::Player hands(session);
  hands.Pad(PadElement::LeftShoulder);
  session.Wait(0.5f);
  ASSERT_EQ(UIManager::Instance()->ActiveMenu(), Popup()->HeroSelectors()[0]);
  sounds->Take();
  hands.Pad(PadElement::East);
  session.Wait(0.5f);
  EXPECT_FALSE(Popup()->IsOpen());
  EXPECT_FALSE(Popup()->HeroSelectors()[0]->IsOpen());
  EXPECT_THAT(sounds->Take(), testing::Contains("UI/Menu/Back"));
}

// The shoulder buttons walk between three menus. From the settings, left opens the left card and
// right the right one; from the left card, right leads back to the settings; and from the right
// card, right goes round to the left card without stopping at the settings. Moving the mouse
// closes the card and makes the panel the active menu again.
TEST_F(NewGamePopupTest, APadTabsIntoACardAndAnyOtherControllerTakesItOut) {
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  const Ref<NewGameHeroSelector> left = Popup()->HeroSelectors()[0];
  const Ref<NewGameTabAnimator> tab = left->GetComponentInChildren<NewGameTabAnimator>();
  EXPECT_FALSE(tab->Expanded()) << "with the mouse, a tab peeks until the pointer comes";
  lab::Player hands(session);
  hands.Pad(PadElement::LeftShoulder);
  session.Wait(0.5f);
  EXPECT_EQ(UIManager::Instance()->ActiveMenu(), left);
  EXPECT_TRUE(tab->Expanded());
  EXPECT_THAT(sounds->Take(), testing::AllOf(testing::Contains("UI/Menu/UpgradeSwitchCharacter"),
                                             testing::Contains("UI/Menu/NewGameTabs")));
  hands.Pad(PadElement::RightShoulder);  // Towards the settings.
  session.Wait(0.5f);
  EXPECT_EQ(UIManager::Instance()->ActiveMenu(), Popup());
  hands.Pad(PadElement::RightShoulder);
  session.Wait(0.5f);
  EXPECT_EQ(UIManager::Instance()->ActiveMenu(), Popup()->HeroSelectors()[1]);
  hands.Pad(PadElement::RightShoulder);  // Away from the settings: over to the other card.
  session.Wait(0.5f);
  EXPECT_EQ(UIManager::Instance()->ActiveMenu(), left);
  hands.Move({640, 360});
  session.Wait(0.5f);
  EXPECT_FALSE(left->IsOpen());
  EXPECT_EQ(UIManager::Instance()->ActiveMenu(), Popup());
  Popup()->CloseMenu();
}

TEST_F(NewGamePopupTest, TheInventoryHintShowsForAPadOnACarouselThatHoldsAnUpgrade) {
  // An item and a trait found, so that both strips have an upgrade beside their empty entry; the
  // cards deal anew once their heroes are taken.
  for (const HeroUpgradeTypeEnum type : {HeroUpgradeTypeEnum::Item, HeroUpgradeTypeEnum::Trait})
    for (const Upgrade& found : Of(type, 1)) Profile::userSave->inventory->Add(found, 0, true);
  for (const Ref<NewGameHeroSelector>& card : Popup()->HeroSelectors()) {
    Ref<HeroUpgradeDefinition> trait, item;
    card->ExtractHero(trait, item);
  }
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  lab::Player hands(session);
  hands.Pad(PadElement::LeftShoulder);
  session.Wait(0.5f);
  const Ref<NewGameHeroSelector> left = Popup()->HeroSelectors()[0];
  ASSERT_EQ(UIManager::Instance()->ActiveMenu(), left);
  const Ref<NewGameInventoryPrompt> prompt = FindFirst<NewGameInventoryPrompt>();
  ASSERT_TRUE(prompt);
  const Ref<UpgradeCarousel> item = left->itemCarousel;
  const Ref<UpgradeCarousel> trait = left->traitCarousel;
  // The empty entry and an upgrade of the item's strip.
  int empty = -1;
  int upgrade = -1;
  for (int index = 0; index < 8 && (empty < 0 || upgrade < 0); ++index) {
    item->SetValue(index, true);
    (item->selectedUpgrade() ? upgrade : empty) = index;
  }
  ASSERT_GE(empty, 0);
  ASSERT_GE(upgrade, 0);
  // Moves the trait's strip off its empty entry, so that a hidden hint can only be due to the
  // item's strip, the one that the cases change.
  for (int index = 0; index < 8 && !trait->selectedUpgrade(); ++index) trait->SetValue(index, true);
  ASSERT_TRUE(trait->selectedUpgrade());
  // The entry is set on the item's strip in every case, even while the focus is on the trait. The
  // cases run in order and each starts from the entry and focus that the last one left.
  const struct {
    const char* what;
    Ref<UpgradeCarousel> focused;
    int entry;
    bool shown;
  } cases[] = {
      {"the pad on the item's upgrade", item, upgrade, true},
      {"the pad on the item's empty entry", item, empty, false},
      {"the pad moved back to an upgrade", item, upgrade, true},
      {"the pad gone to the trait", trait, upgrade, true},
      // The rule of the carousel that changed last holds, though another has the focus.
      {"the item emptied behind the trait", trait, empty, false},
      {"the pad back on the empty item", item, empty, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    left->FocusOn(c.focused->GetComponent<IUINavigable>());
    item->SetValue(c.entry, true);
    session.Wait(0.5f);
    EXPECT_EQ(prompt->IsShown(), c.shown);
    // After the wait the object itself must be off as well, not merely transparent.
    EXPECT_EQ(prompt->codexPromptObject->IsActiveSelf(), c.shown) << "faded out";
  }

  // Other hands than the pad's take the hint away.
  left->FocusOn(item->GetComponent<IUINavigable>());
  item->SetValue(upgrade, true);
  session.Wait(0.5f);
  ASSERT_TRUE(prompt->IsShown());
  hands.Move({640, 360});
  // Shorter than the other waits, as IsShown turns false when the fade begins and not when it
  // ends.
  session.Wait(0.1f);
  EXPECT_FALSE(prompt->IsShown()) << "the pointer";

  // Switched off, it goes at once, without a fade.
  hands.Pad(PadElement::LeftShoulder);
  session.Wait(0.3f);
  left->FocusOn(item->GetComponent<IUINavigable>());
  // Through the empty entry and back, because the hint is decided when an entry changes; the strip
  // already stands on the upgrade, and setting that alone would change nothing.
  item->SetValue(empty, true);
  item->SetValue(upgrade, true);
  session.Wait(0.5f);
  ASSERT_TRUE(prompt->IsShown());
  prompt->SetEnabled(false);
  EXPECT_FALSE(prompt->IsShown());
  EXPECT_FALSE(prompt->codexPromptObject->IsActiveSelf());
  // Switched on again before the panel closes, so the prompt is left as it was found.
  prompt->SetEnabled(true);
  Popup()->CloseMenu();
}

TEST_F(NewGamePopupTest, APadShowsTheTabIconsAndLiftsTheFocusedCardOverItsArrow) {
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(0.5f);
  const Ref<NewGameNavigationBar> bar = FindFirst<NewGameNavigationBar>();
  ASSERT_TRUE(bar && bar->leftTab && bar->rightTab);
  const Ref<NewGameHeroSelector> left = Popup()->HeroSelectors()[0];
  const Ref<NewGameHeroSelector> right = Popup()->HeroSelectors()[1];
  const Ref<NewGamePanelAnimator> leftPanel = left->GetComponent<NewGamePanelAnimator>();
  const Ref<NewGamePanelAnimator> rightPanel = right->GetComponent<NewGamePanelAnimator>();
  ASSERT_TRUE(leftPanel && leftPanel->arrowGraphic && rightPanel && rightPanel->arrowGraphic);
  // Measured while the mouse is in use and no card is lifted; the later heights are compared with
  // these and not with fixed numbers.
  const float leftRest = left->transform->LocalPosition().y;
  const float rightRest = right->transform->LocalPosition().y;
  const auto arrowAlpha = [](const Ref<NewGamePanelAnimator>& panel) {
    return panel->arrowGraphic->GetComponent<CanvasGroup>()->alpha;
  };
  // With the mouse: no icons, no lift, no arrow.
  EXPECT_EQ(bar->leftTab->GetColor().a, 0);
  EXPECT_EQ(arrowAlpha(leftPanel), 0);

  lab::Player hands(session);
  hands.Pad(PadElement::LeftShoulder);
  session.Wait(1);
  ASSERT_EQ(UIManager::Instance()->ActiveMenu(), left);
  const Ref<UIManager> manager = UIManager::Instance();
  EXPECT_NEAR(bar->leftTab->GetColor().a, 1, 1e-3);
  EXPECT_NEAR(bar->rightTab->transform->LocalScale().x, 1, 1e-3);
  // The icons come from the manager, which knows the pad in use, so the bar must show the same
  // sprites as the manager gives for the two tab actions.
  EXPECT_EQ(bar->leftTab->GetSprite(), manager->GetActionIcon(EUIPadAction::TabLeft));
  EXPECT_EQ(bar->rightTab->GetSprite(), manager->GetActionIcon(EUIPadAction::TabRight));
  // The lift is the panel's own travel added to the resting height. Only the card that is the
  // active menu rises, and its arrow appears with it.
  EXPECT_NEAR(left->transform->LocalPosition().y, leftRest + leftPanel->travel, 0.05f);
  EXPECT_NEAR(arrowAlpha(leftPanel), 1, 1e-3);
  EXPECT_NEAR(leftPanel->arrowGraphic->transform->LocalScale().y, 1, 1e-3);
  EXPECT_NEAR(right->transform->LocalPosition().y, rightRest, 0.05f) << "the other card rests";
  EXPECT_EQ(arrowAlpha(rightPanel), 0) << "its arrow waits for its lift";

  hands.Pad(PadElement::RightShoulder);
  session.Wait(1);
  // Right from the left card leads to the settings, so no card is active and the left one sinks
  // back to its rest.
  EXPECT_NEAR(left->transform->LocalPosition().y, leftRest, 0.05f) << "the focus went on";

  hands.Move({640, 360});
  session.Wait(1);
  EXPECT_NEAR(bar->leftTab->GetColor().a, 0, 1e-3);
  // Hidden icons are shrunk as well as transparent, so they grow back into place when a pad is
  // used again.
  EXPECT_NEAR(bar->leftTab->transform->LocalScale().x, 0.6f, 1e-3);
  EXPECT_EQ(arrowAlpha(leftPanel), 0);
  Popup()->CloseMenu();
}

// Boots its own session because the device is chosen when the session is made, and the fixture's
// always starts with the default. Without that fixture the test must also check Finish itself.
TEST(NewGameOnAPhone, TheTabsStayExpandedAndTheTabIconsHidden) {
  lab::GameSession session({.device = "phone"}, lab::GameSession::Drawing::Off);
  session.Boot();
  session.Until("the menus", [] {
    return Profile::userSave && !Profile::Loading() && NewGameOptionsPopup::instance &&
           Stack::Instance()->stateHome->sceneObject->IsActiveInHierarchy();
  });
  NewGameOptionsPopup::OpenMenu(nullptr);
  session.Wait(1);
  // A touch screen has no pointer to hover with, so a tab that only peeked could never be brought
  // out.
  for (const Ref<NewGameHeroSelector>& card : NewGameOptionsPopup::instance->HeroSelectors())
    EXPECT_TRUE(card->GetComponentInChildren<NewGameTabAnimator>()->Expanded());
  EXPECT_EQ(FindFirst<NewGameNavigationBar>()->leftTab->GetColor().a, 0);
  NewGameOptionsPopup::instance->CloseMenu();
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
