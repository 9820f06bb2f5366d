/*
 * Checks the menu that lists the hero upgrades as tokens, describes the focused one in an info
 * panel and hands a chosen one back to its opener. The fixture builds the menu by hand over a
 * fresh UserSave. A test adds finds to that save, opens the menu, moves the focus or clicks, and
 * then reads the tokens, panel, button, answers and posted sounds. The modal pool, the save and
 * the menu's instance are static, so the fixture's destructor resets them between tests.
 */
#include "game/profile/records/meta_inventory.h"
#include "engine/canvas/layout/grid_layout.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_event.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/menus/inventory/info_panel.h"
#include "game/menus/inventory/inventory_upgrade_token.h"
#include "game/menus/inventory/meta_inventory_menu.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_save.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/menus/modal_overlay.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using inventory::UpgradeToken;
using testing::Contains;
using testing::Not;

// The columns are as many cells as fit with the least spacing between them, and the rest of the
// width is shared among the gaps. For 500: four cells need 4 * 100 + 3 * 10 = 430 and five would
// need 540, so four stand, and the 100 left over gives 33 to each of three gaps, without the
// fraction. For 219, two cells leave 19 for their one gap. With one column or none there is no gap
// to divide by, and the least spacing comes back unchanged.
TEST(InventoryGroup, SpreadsItsColumnsToFillTheRowExactly) {
  const struct {
    float width, cell, minSpacing, spacing;
  } cases[] = {
      {500, 100, 10, 33},  // four columns
      {430, 100, 10, 10},  // four columns, exactly at the least spacing
      {219, 100, 10, 19},  // two columns take what is left over
      {150, 100, 10, 10},  // one column has no gap to spread
      {0, 100, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(InventoryGroup::SpreadSpacing(c.width, c.cell, c.minSpacing), c.spacing);
  }
}

// Looks the definition up by its resource name. A name that the list lacks is reported with its
// text, which points at the misspelt name and not at some later use of an empty reference.
Ref<HeroUpgradeDefinition> Upgrade(std::string_view name) {
  const Ref<HeroUpgradeDefinition> found = ResourceList<HeroUpgradeDefinition>::Get(name);
  if (!found) Fail("no upgrade {}", name);
  return found;
}

struct MetaInventoryTest : test::CanvasTest {
  // The order matters: the modal pool is woken before the menu is made, and the save is in place
  // before the first frames run. The pool is looked up among inactive objects too, as it need not
  // be active in the spawned system.
  MetaInventoryTest() {
    canvas = Spawn("extends: MenuSystem");
    canvas->GetComponentInChildren<ModalOverlayPool>(Inactive::Include)->OnGameAwake();
    const Ref<Transform> menus = canvas->transform->Find("MenuCanvas/SafeZone/Menus");
    menu = Instantiate(Assets::Template("MetaInventory"), menus)->GetComponent<MetaInventoryMenu>();
    menu->OnGameAwake();
    Profile::userSave = std::make_shared<UserSave>();
    RunFrames(2);
  }
  // These three are statics that outlive the canvas. Left as they are, the next test would start
  // with this test's dialogs, finds and menu.
  ~MetaInventoryTest() override {
    ModalOverlayPool::pool = {};
    Profile::userSave = nullptr;
    MetaInventoryMenu::instance = {};
  }

  // Records an upgrade as found. Levels count from zero, so level 1 means that the first two
  // levels are known; starting says whether a campaign may begin with it.
  void Find(std::string_view name, int level, bool starting) {
    Profile::userSave->inventory->Add(Upgrade(name), level, starting);
  }
  Ref<UpgradeToken> Token(std::string_view name) const { return menu->TokenOf(Upgrade(name)); }
  // With no name the menu is opened for browsing, which is a null upgrade to OpenMenu. The
  // callback notes each answer by name, and a null answer, which means that the held upgrade was
  // taken off, as "none".
  void Open(std::string_view equipped = {}) {
    menu->OpenMenu(equipped.empty() ? nullptr : Upgrade(equipped),
                   {menu, [this](Ref<HeroUpgradeDefinition> chosen) {
                      answers.push_back(chosen ? chosen->Name() : "none");
                    }});
    // Lets the opening run out and drops its sounds, so that the next Take holds just what the
    // test's own steps caused.
    RunFor(0.5f);
    sounds.Take();
  }
  /// The last thing used: a pad's button, or the mouse. Done with no menu open.
  void Use(ControllerType type) {
    if (!helpers) helpers = Make<InputHelpers>();
    // The pad is connected for the mouse as well, so the type has to follow the last event and not
    // merely the presence of a pad.
    PostInput(PadConnectedEvent{1});
    RunFrames();
    if (type == ControllerType::Joystick) {
      // Pressed and released again, so that no button stays held when the menu opens.
      PostInput(PadEvent{1, PadElement::West, 1});
      PostInput(PadEvent{1, PadElement::West, 0});
    } else {
      PostInput(MouseMoveEvent{100, 100});
    }
    RunFrames(2);
    // A failed ASSERT leaves only this function; the test that called it still runs on.
    ASSERT_EQ(InputHelpers::GetControllerType(), type);
  }
  bool ButtonShown() const { return menu->ButtonVisibility()->IsVisible(); }

  Ref<MetaInventoryMenu> menu;
  Ref<InputHelpers> helpers;
  std::vector<std::string> answers;
  test::PostedSounds sounds;
};

TEST_F(MetaInventoryTest, GroupsEveryUpgradeByKindInTheOrderOfTheGamesList) {
  const std::vector<Ref<HeroUpgradeDefinition>>& all =
      ResourceList<HeroUpgradeDefinition>::GetList();
  ASSERT_EQ(menu->Tokens().size(), all.size());
  ASSERT_EQ(menu->InventoryGroups().size(), menu->groups.size());
  // Counts through the whole token list and is not reset between groups, so the tokens must lie
  // group after group and, within a group, in the order of the resource list. A kind without a
  // group would leave it short of all.size() at the end.
  size_t at = 0;
  for (size_t g = 0; g < menu->groups.size(); ++g) {
    const MetaInventoryMenu::Group& group = menu->groups[g];
    EXPECT_EQ(menu->InventoryGroups()[g]->titleLocalize->Term(), group.titleTerm);
    for (const Ref<HeroUpgradeDefinition>& upgrade : all) {
      if (std::ranges::find(group.types, upgrade->TypeEnum()) == group.types.end()) continue;
      const Ref<UpgradeToken> token = menu->Tokens().at(at++);
      EXPECT_EQ(token->upgradeDef(), upgrade);
      EXPECT_EQ(token->group(), group.group);
      EXPECT_EQ(token->transform->Parent(), group.group->gridLayout->transform);
    }
  }
  EXPECT_EQ(at, all.size()) << "every kind has a group";
}

TEST_F(MetaInventoryTest, TraitTokensRunThroughTheHuesOfTheirGroup) {
  std::vector<Ref<UpgradeToken>> traits;
  for (const Ref<UpgradeToken>& token : menu->Tokens())
    if (token->upgradeDef()->TypeEnum() == HeroUpgradeTypeEnum::Trait) traits.push_back(token);
  ASSERT_GE(traits.size(), 4u);
  const float n = static_cast<float>(traits.size());
  EXPECT_NEAR(traits.front()->RainbowColor().ToHsv().x, 0, 1e-3f);
  EXPECT_NEAR(traits.back()->RainbowColor().ToHsv().x, (n - 1) / n, 2e-3f);
  EXPECT_NEAR(traits.back()->RainbowColor().ToHsv().y, UpgradeToken::kRainbowSaturation, 2e-3f);
}

// Bomb may start a campaign and gets the third border as its ring; Mine is found as well but may
// not, so its ring has no width. Warhorn is never added and keeps its unknown mark in place of the
// sprite.
TEST_F(MetaInventoryTest, TokensShowWhatWasFoundAndRingTheStarters) {
  Find("Hero_Upgrade_Bomb", 1, true);
  Find("Hero_Upgrade_Mine", 0, false);
  Open();
  const Ref<UpgradeToken> unknown = Token("Hero_Upgrade_Warhorn");
  EXPECT_TRUE(unknown->unknowns.at(0)->IsActiveSelf());
  EXPECT_FALSE(unknown->maskedSprite->sceneObject->IsActiveSelf());
  for (const auto& [name, ring] :
       {std::pair{"Hero_Upgrade_Bomb", UpgradeToken::kStarterRing}, {"Hero_Upgrade_Mine", 0.0f}}) {
    SCOPED_TRACE(name);
    const Ref<UpgradeToken> token = Token(name);
    EXPECT_FALSE(token->unknowns.at(0)->IsActiveSelf());
    EXPECT_TRUE(token->maskedSprite->sceneObject->IsActiveSelf());
    EXPECT_EQ(token->maskedSprite->borders.at(2).width, ring);
  }
}

// Bomb is found up to level 1 of its three levels, counted from zero. Rows 0 and 1 are therefore
// described in full, while row 2 shows a question mark for its price, the unknown text and a
// dimmed icon.
TEST_F(MetaInventoryTest, APanelShowsFoundLevelsAndDimsTheRest) {
  Find("Hero_Upgrade_Bomb", 1, false);
  Open();
  menu->HandleFocusChange(Token("Hero_Upgrade_Bomb"));
  const Ref<InfoPanel> panel = menu->CurrentInfoPanel();
  ASSERT_EQ(panel->Token(), Token("Hero_Upgrade_Bomb"));
  EXPECT_EQ(panel->nameLocalize->Term(), "HERO_ITEMS/BOMB");
  EXPECT_TRUE(panel->headerIcon->sceneObject->IsActiveSelf());
  EXPECT_FALSE(panel->headerUnknown->IsActiveSelf());
  const std::vector<Ref<UpgradeLevelInfo>>& rows = panel->LevelInfos().InUse();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->desciptionLocalize->Term(), "HERO_ITEMS/BOMB/LEVEL1/DESC");
  EXPECT_EQ(rows[1]->goldText->GetText(), "8");
  EXPECT_EQ(rows[2]->goldText->GetText(), "?");
  EXPECT_EQ(rows[2]->desciptionLocalize->Term(), UpgradeLevelInfo::unknownLevelTerm);
  EXPECT_EQ(rows[2]->icon->brightness(), UpgradeLevelInfo::kUnknownBrightness);
  // The starting line is there for any found upgrade; as Bomb was added with starting false, it
  // carries the locked text.
  EXPECT_TRUE(panel->StartingInfo()->sceneObject->IsActiveSelf());
  EXPECT_EQ(panel->StartingInfo()->descriptionLocalize->Term(), "HERO_UPGRADE_TYPES/START_LOCKED");

  menu->HandleFocusChange(Token("Hero_Upgrade_Warhorn"));
  // Fetched again, because a change of focus brings in another panel and the earlier reference
  // would still describe Bomb.
  const Ref<InfoPanel> unknown = menu->CurrentInfoPanel();
  EXPECT_TRUE(unknown->headerUnknown->IsActiveSelf());
  EXPECT_EQ(unknown->nameLocalize->Term(), "HERO_UPGRADE_TYPES/ITEM/UNKNOWN");
  EXPECT_EQ(unknown->LevelInfos().InUse().at(0)->desciptionLocalize->Term(),
            "HERO_UPGRADE_TYPES/ITEM/UNKNOWN_DESC");
}

// The focus goes right, so the old panel leaves to the left, towards -kPanelSlide, and the new one
// starts at +kPanelSlide and heads for 0. The check reads the old panel's target but the new one's
// current place, as no frame has run since the focus moved.
TEST_F(MetaInventoryTest, PanelsSlideAwayFromTheWayTheFocusWent) {
  Open();
  const Ref<UpgradeToken> first = menu->Tokens().at(0);
  const Ref<UpgradeToken> right = menu->Tokens().at(1);
  // The expected signs rest on the second token standing to the right of the first.
  ASSERT_GT(right->transform->Position().x, first->transform->Position().x);
  const Ref<InfoPanel> old = menu->CurrentInfoPanel();
  menu->HandleFocusChange(right);
  const Ref<InfoPanel> next = menu->CurrentInfoPanel();
  ASSERT_NE(next, old);
  EXPECT_NEAR(old->posAnim->Target().x, -MetaInventoryMenu::kPanelSlide, 1e-3f);
  EXPECT_NEAR(next->posAnim->Current().x, MetaInventoryMenu::kPanelSlide, 1e-3f);
  EXPECT_EQ(next->posAnim->Target(), Vec2(0));
  RunFor(1.5f);
  EXPECT_FALSE(old->sceneObject->IsActiveSelf()) << "faded out and back in its pool";
  EXPECT_NEAR(next->posAnim->Current().x, 0, 0.5f);
}

// The panel describes the token as it is now, even when it already described it at the last
// close and the upgrade was found in between.
TEST_F(MetaInventoryTest, EveryOpeningFillsThePanelAnew) {
  Open("Hero_Upgrade_Warhorn");
  EXPECT_TRUE(menu->CurrentInfoPanel()->headerUnknown->IsActiveSelf());
  menu->CloseMenu();
  RunFor(0.5f);
  Find("Hero_Upgrade_Warhorn", 0, true);
  Open("Hero_Upgrade_Warhorn");
  const Ref<InfoPanel> panel = menu->CurrentInfoPanel();
  EXPECT_FALSE(panel->headerUnknown->IsActiveSelf());
  EXPECT_EQ(panel->nameLocalize->Term(), "HERO_ITEMS/WARHORN");
  EXPECT_EQ(panel->StartingInfo()->descriptionLocalize->Term(),
            "HERO_UPGRADE_TYPES/START_UNLOCKED");
}

TEST_F(MetaInventoryTest, BrowsingNeverOffersTheButtonAndAPadPressOnlyErrs) {
  Use(ControllerType::Joystick);
  // Giant is found and may start a campaign, so the refusal below can come only from the menu
  // having been opened without an equipped upgrade.
  Find("Hero_Trait_Giant", 0, true);
  Open();
  EXPECT_EQ(menu->OriginalToken(), nullptr);
  EXPECT_EQ(menu->selectedToken(), menu->Tokens().front());
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(menu->HandleClick(Token("Hero_Trait_Giant")));
  EXPECT_THAT(sounds.Take(), Contains("UI/InGame/Error"));
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_TRUE(answers.empty());
}

// Opened with a trait equipped, the menu deals in traits alone. The held one can be taken off,
// another starter can be assigned, a found trait that may not start shows a disabled button, and
// an item hides the button altogether.
TEST_F(MetaInventoryTest, TheButtonOffersWhatTheSelectionAllows) {
  Find("Hero_Trait_Giant", 0, true);
  Find("Hero_Trait_Sturdy", 0, true);
  Find("Hero_Trait_Swift", 0, false);
  Open("Hero_Trait_Giant");
  EXPECT_EQ(menu->OriginalToken(), Token("Hero_Trait_Giant"));
  const struct {
    std::string_view token;
    bool shown, enabled;
    std::string term;
  } cases[] = {
      {"Hero_Trait_Giant", true, true, MetaInventoryMenu::unassignTraitTerm},
      {"Hero_Trait_Sturdy", true, true, MetaInventoryMenu::assignTraitTerm},
      {"Hero_Trait_Swift", true, false, MetaInventoryMenu::assignTraitTerm},
      {"Hero_Upgrade_Bomb", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    menu->HandleFocusChange(Token(c.token));
    EXPECT_EQ(ButtonShown(), c.shown);
    EXPECT_EQ(!menu->ButtonClickable()->Disabled(), c.enabled);
    // The label is compared only while the button shows; the hidden case has no label to expect.
    if (c.shown) EXPECT_EQ(menu->ButtonText()->Term(), c.term);
  }
  // The last case hid the button, so this sees it come back when the focus returns to a trait.
  menu->HandleFocusChange(Token("Hero_Trait_Giant"));
  EXPECT_TRUE(ButtonShown());
}

// The label depends on whether the focused item is the one held: the same item offers to be taken
// off, another offers to replace it. Pressing the button answers the opener with the focused item
// and closes the menu.
TEST_F(MetaInventoryTest, AnItemHeldOffersToTakeItOffOrEquipAnother) {
  Find("Hero_Upgrade_Bomb", 0, true);
  Find("Hero_Upgrade_Mine", 0, true);
  Open("Hero_Upgrade_Bomb");
  EXPECT_EQ(menu->ButtonText()->Term(), MetaInventoryMenu::unequipItemTerm);
  menu->HandleFocusChange(Token("Hero_Upgrade_Mine"));
  EXPECT_EQ(menu->ButtonText()->Term(), MetaInventoryMenu::equipItemTerm);
  menu->HandleEquipButton();
  EXPECT_THAT(answers, testing::ElementsAre("Hero_Upgrade_Mine"));
  EXPECT_FALSE(menu->IsOpen());
}

// A pad's press on a token equips it straight away, so it must keep to what the button allows:
// a trait that may not start a campaign is refused and the menu stays open.
TEST_F(MetaInventoryTest, APadPressEquipsOnlyWhatTheButtonWould) {
  Use(ControllerType::Joystick);
  Find("Hero_Trait_Giant", 0, true);
  Find("Hero_Trait_Sturdy", 0, true);
  Find("Hero_Trait_Swift", 0, false);
  // Every case opens afresh with Giant equipped, so none depends on the one before. Pressing Giant
  // itself takes it off, which is why its answer is "none" and its sound the one for going back.
  const struct {
    std::string_view token;
    bool accepted;
    std::string answer, sound;
  } cases[] = {
      {"Hero_Trait_Swift", false, "", "UI/InGame/Error"},
      {"Hero_Trait_Tireless", false, "", "UI/InGame/Error"},  // never found
      {"Hero_Upgrade_Bomb", false, "", "UI/InGame/Error"},    // another group
      {"Hero_Trait_Sturdy", true, "Hero_Trait_Sturdy",
       Upgrade("Hero_Trait_Sturdy")->UiPurchaseAudioId().Name()},
      {"Hero_Trait_Giant", true, "none", "UI/Menu/Back"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    // The answers pile up over all openings of one test, so each case starts from an empty list.
    answers.clear();
    Open("Hero_Trait_Giant");
    EXPECT_EQ(menu->HandleClick(Token(c.token)), c.accepted);
    EXPECT_THAT(sounds.Take(), Contains(c.sound));
    EXPECT_EQ(menu->IsOpen(), !c.accepted);
    if (c.accepted) {
      EXPECT_THAT(answers, testing::ElementsAre(c.answer));
    } else {
      EXPECT_TRUE(answers.empty());
      EXPECT_EQ(menu->OriginalToken(), Token("Hero_Trait_Giant")) << "the choice stands";
      // A refusal leaves the menu open, and it must be closed by hand before the next case opens
      // it.
      menu->CloseMenu();
    }
    RunFor(0.5f);
  }
}

// With the mouse a click moves the selection and the panel, and equipping is left to the button. A
// click on the token already selected has nothing to do, so it returns false and sounds the error,
// even though the trait could be assigned.
TEST_F(MetaInventoryTest, WithTheMouseAClickSelectsAndASecondOneDoesNotEquip) {
  Use(ControllerType::Mouse);
  Find("Hero_Trait_Giant", 0, true);
  Find("Hero_Trait_Sturdy", 0, true);
  Open("Hero_Trait_Giant");
  EXPECT_TRUE(menu->HandleClick(Token("Hero_Trait_Sturdy")));
  EXPECT_EQ(menu->selectedToken(), Token("Hero_Trait_Sturdy"));
  EXPECT_EQ(menu->CurrentInfoPanel()->Token(), Token("Hero_Trait_Sturdy"));
  EXPECT_FALSE(menu->HandleClick(Token("Hero_Trait_Sturdy")));
  EXPECT_THAT(sounds.Take(), Contains("UI/InGame/Error"));
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(menu->IsOpen());
}

TEST_F(MetaInventoryTest, HoverLiftsATokenAndPressingSinksIt) {
  Open();
  const Ref<UpgradeToken> token = menu->Tokens().at(2);
  token->OnStateChanged(UIInteractable::State::Hover);
  // The target of the move changes at once with the state, while the scale is animated towards its
  // own value; hence the second that runs before the scale is read.
  EXPECT_EQ(token->MoveTarget(), Vec2(0, UpgradeToken::kHoverLift));
  RunFor(1);
  EXPECT_NEAR(token->transform->LocalScale().z, 1 + UpgradeToken::kHoverSwell, 1e-3f);
  token->OnStateChanged(UIInteractable::State::PointerButtonDown);
  EXPECT_EQ(token->MoveTarget(), Vec2(0, -UpgradeToken::kHoverLift));
  token->OnStateChanged(UIInteractable::State::None);
  EXPECT_EQ(token->MoveTarget(), Vec2(0));
}

}  // namespace
}  // namespace skerwind
