/*
 * Drives the developer console against a freshly created campaign and checks completion,
 * suggestions, the inventory command and the layout of dumps. Commands go in as text through
 * DevConsole, and their effect is read from Profile's campaign or from the text they return.
 */
#include <gmock/gmock.h>

#include "game/devtools/console/console_argument.h"
#include "game/devtools/console/dev_console.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "profile_test.h"

namespace skerwind {
namespace {

using namespace testing;
using Upgrades = HeroUpgradeDefinitionParameterProcessor;

class ProfileConsoleTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    Reload();
    Profile::CreateNewCampaign(3);
    DevConsole::Reset();
  }
};

TEST_F(ProfileConsoleTest, InventoryAddOffersAndTakesOnlyItemsAndConsumables) {
  const auto ring = ResourceList<HeroUpgradeDefinition>::Get("Hero_Upgrade_Size");
  ASSERT_TRUE(ring);
  const std::string name = Upgrades::GetDisplayName(*ring);
  // The name is joined unquoted onto the command lines below, so it must not contain a space that
  // could split it into two words.
  ASSERT_THAT(name, Not(HasSubstr(" ")));
  // Tab on the whole name but its last letter completes it.
  EXPECT_EQ(DevConsole::Complete("Profile.Inventory.Add " + name.substr(0, name.size() - 1)),
            "Profile.Inventory.Add " + name + " ");
  // Every suggestion of an empty word is an item or a consumable, and they come sorted.
  const ConsoleArgumentMarkers items{
      {{HeroUpgradeTypeEnum::Item}, {HeroUpgradeTypeEnum::Consumable}}};
  const auto offered = Upgrades().GetSuggestions(typeid(void), "", items, 0);
  ASSERT_TRUE(offered);
  ASSERT_THAT(*offered, Not(IsEmpty()));
  for (const ConsoleSuggestion& suggestion : *offered) {
    // Turns the suggested text back into an upgrade, so a suggestion that the processor itself
    // could not resolve fails here.
    const std::any found = Upgrades().ConvertString(typeid(void), suggestion.value);
    ASSERT_TRUE(found.has_value()) << suggestion.value;
    const auto type = std::any_cast<engine::Ref<HeroUpgradeDefinition>>(found)->TypeEnum();
    EXPECT_TRUE(type == HeroUpgradeTypeEnum::Item || type == HeroUpgradeTypeEnum::Consumable);
  }
  // Sorting is judged on lower-case text. The cast to unsigned char is needed because tolower is
  // undefined for negative values other than EOF.
  EXPECT_TRUE(std::ranges::is_sorted(*offered, {}, [](const ConsoleSuggestion& s) {
    std::string lower = s.display;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
  }));

  // An empty answer means that the upgrade was added; the unknown name below gets a message and
  // leaves the inventory at one entry.
  EXPECT_EQ(DevConsole::Run("Profile.Inventory.Add " + name), "");
  EXPECT_THAT(Profile::campaign->inventory, SizeIs(1));
  EXPECT_THAT(DevConsole::Run("Profile.Inventory.Add NoSuchThing"),
              StartsWith("'NoSuchThing' is no upgrade"));
  EXPECT_THAT(Profile::campaign->inventory, SizeIs(1));
}

TEST_F(ProfileConsoleTest, DumpsPrintAFieldALineFourSpacesALevel) {
  for (const char* line : {"Profile.Dump.UserSettings", "Profile.Dump.CampaignSave"}) {
    SCOPED_TRACE(line);
    const std::string dump = DevConsole::Run(line);
    ASSERT_THAT(dump, StartsWith("\n    "));
    size_t lines = 0;
    // The dump starts with a line break, so counting breaks counts the first line too. Stepping
    // past each break found keeps the search from finding it again.
    for (size_t at = 0; (at = dump.find('\n', at)) != std::string::npos; ++at, ++lines) {
      // Counts the blanks between the line break and the first other character: "\n        0 : 1"
      // gives 8, which is two levels.
      const size_t spaces = dump.find_first_not_of(' ', at + 1) - (at + 1);
      EXPECT_EQ(spaces % 4, 0u) << dump.substr(at + 1, 60);
      EXPECT_GE(spaces, 4u);
    }
    EXPECT_GT(lines, 10u);
  }
  // A picture's bytes are hidden, not a line each.
  EXPECT_THAT(DevConsole::Run("Profile.Dump.CampaignSave"), Not(HasSubstr("bytes : \n")));
}

}  // namespace
}  // namespace skerwind
