/*
 * Holds the entry point that fills the console, DevConsole::RegisterGameCommands, along with the
 * argument types shared by several command sets and the commands for profiles and Git. Run and
 * Complete both call the entry point first, and a static flag makes later calls return at once.
 * Argument types are stored under their exact C++ type, which is how a typed word such as "1,2,3"
 * later finds the converter for a Vec3 parameter. The campaign, level, interface and debug setting
 * commands are then added by their own functions.
 */
#include <charconv>

#include "engine/core/ref.h"
#include "game/campaign/campaign_prefs.h"
#include "game/campaign/level_state.h"
#include "game/devtools/console/console_bind.h"
#include "game/devtools/console/console_command_sets.h"
#include "game/devtools/git_commands.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/profile/profile.h"
#include "game/profile/profile_debug.h"

namespace skerwind {

using namespace engine;

namespace {

using ConsoleBind::Function;
using ConsoleBind::Value;
using Upgrade = Ref<HeroUpgradeDefinition>;

/// A point or direction typed as "x,y,z".
class VectorArgument : public UnlistedArgument {
 public:
  // Reads three numbers, cutting each off the front of the text. "1,2.5,-3" gives "1", then "2.5",
  // then "-3". An empty std::any means the text is no vector, and Run turns that into a message
  // without running the command.
  std::any ConvertString(const std::type_info&, std::string_view text) override {
    Vec3 value;
    for (int axis = 0; axis < 3; ++axis) {
      // The last axis takes whatever is left instead of looking for a comma. With "1,2,3,4" it
      // gets "3,4", which the check below refuses.
      const size_t comma = axis < 2 ? text.find(',') : text.size();
      // Fewer than three parts, as in "1,2", end here.
      if (comma == std::string_view::npos) return {};
      const std::string_view number = text.substr(0, comma);
      const auto [end, error] =
          std::from_chars(number.data(), number.data() + number.size(), value[axis]);
      // from_chars stops quietly at the first character it cannot use, so the end must be compared
      // too. It skips no leading space either, hence "1, 2, 3" fails even inside quotes, as do an
      // empty part and a number out of range.
      if (error != std::errc() || end != number.data() + number.size()) return {};
      // On the last axis comma equals the size, and removing one character more than the view
      // holds would be undefined, so the cut is limited to the size.
      text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return value;
  }
};

// The typeid must be that of the command's parameter exactly, Ref or Shared included, because the
// lookup compares types and knows no conversions. The second argument is the word shown in usage
// lines, as in "<hero>".
void AddArgumentTypes() {
  DevConsole::AddArgumentType(typeid(Vec3), "x,y,z", std::make_shared<VectorArgument>());
  DevConsole::AddArgumentType(typeid(Upgrade), "upgrade",
                              std::make_shared<HeroUpgradeDefinitionParameterProcessor>());
  DevConsole::AddArgumentType(typeid(Shared<HeroDefinition>), "hero",
                              std::make_shared<HeroDefParameterProcessor>());
  DevConsole::AddArgumentType(typeid(Shared<LevelState>), "level",
                              std::make_shared<LevelStateArgument>());
  DevConsole::AddArgumentType(typeid(Difficulty), "difficulty",
                              std::make_shared<EnumArgument<Difficulty>>());
}

// Builds the markers for one parameter, with one entry for each type given, in the same order.
ConsoleArgumentMarkers OfTypes(std::initializer_list<HeroUpgradeTypeEnum> types) {
  ConsoleArgumentMarkers markers;
  for (const HeroUpgradeTypeEnum type : types) markers.upgradeTypes.push_back({type});
  return markers;
}

void AddProfileCommands() {
  using namespace ProfileDebug;
  // The unary plus turns the lambda into a plain function pointer, the same kind of argument as
  // the functions registered below. The lambda fixes the flag, leaving nothing to type.
  Function("Profile.Save.Campaign", +[] { Profile::SaveCampaign(false); });
  Function("Profile.Save.Settings", &Profile::SaveSettings);
  Function("Profile.Save.UserSave", &Profile::SaveUserSave);
  Function("Profile.Save.Checkpoint", +[] { Profile::SaveCheckpoint(); });
  Function("Profile.DeleteCurrentCampaign", &Profile::DeleteCurrentCampaign);
  Function("Profile.DeleteUserSave", &Profile::DeleteUserSave);
  Function("Profile.Dump.CampaignSave", &DumpCampaignSave);
  Function("Profile.Dump.HeroState", &DumpHeroState);
  Function("Profile.Dump.HeroSummaries", &DumpHeroSummaries);
  Function("Profile.Dump.CampaignMeta", &DumpCampaignMeta);
  Function("Profile.Dump.UserSettings", &DumpUserSettings);
  Function("Profile.Dump.CampaignStats", &DumpCampaignStats);
  Function("Profile.Dump.UserSave", &DumpUserSave);
  Function("Profile.Dump.LevelState", &DumpLevelState);
  Function("Profile.Dump.LevelSummary", &DumpLevelSummary);
  Function("Profile.Dump.LevelSummaries", &DumpLevelSummaries);
  Function("Profile.Dump.MetaInventory", &DumpMetaInventory);
  Function("Profile.Inventory.AddAll", &AddAllItemsToInventory);
  // The outer braces make a list of markers by parameter, so these apply to the first one: items
  // and consumables.
  Function("Profile.Inventory.Add", &AddToInventory,
           {OfTypes({HeroUpgradeTypeEnum::Item, HeroUpgradeTypeEnum::Consumable})});
  Function("Profile.Inventory.Clear", &ClearInventory);
  Function("Profile.Add100Coins", &Add100Coins);
  Function("Profile.AddCoins", &AddCoins);
  Function("Profile.MetaInventory.Add", &MetaInventoryAdd);
  Function("Profile.MetaInventory.Clear", &MetaInventoryClear);
  Function("Profile.MetaInventory.Fill", &MetaInventoryFill);
  Function("Profile.MetaInventory.MaxOut", &MetaInventoryMaxOut);
  Function("Profile.MetaInventory.SetNew", &MetaInventorySetNew);
  Function("Profile.MetaInventory.UnmarkAllAsNew", &MetaInventoryUnmarkAllAsNew);
  // The same function as Profile.Dump.MetaInventory, reachable under both prefixes.
  Function("Profile.MetaInventory.Dump", &DumpMetaInventory);
  Function("Profile.CampaignCompletion.GetCount", &CampaignCompletionGetCount);
  Function("Profile.CampaignCompletion.SetCount", &CampaignCompletionSetCount);
  Function("Profile.CampaignCompletion.ResetAll", &CampaignCompletionResetAll);
  Function("Profile.CampaignCompletion.forceMaxDifficulty", &CampaignCompletionForceMaxDifficulty);
  // A getter and a setter stand behind one name, for values that are reached through functions and
  // not by the address of a variable.
  Value<bool>("Profile.CampaignCompletion.allowVeryHard", &AllowVeryHard, &SetAllowVeryHard);
  Value<int>("Profile.vikingFrontier", &VikingFrontier, &SetVikingFrontier);
}

void AddToolCommands() {
  Function("Git.GetHeadRevisionShortHash", &GitCommands::GetHeadRevisionShortHash);
  Function("Git.GetHeadRevisionDate", &GitCommands::GetHeadRevisionDate);
  Function("Git.GetCurrentBranchName", &GitCommands::GetCurrentBranchName);
}

}  // namespace

void DevConsole::RegisterGameCommands() {
  // DevConsole::Add appends without looking for an equal command, so a second pass would list the
  // same forms again in usage messages.
  static bool registered = false;
  if (registered) return;
  // Set before the work starts, so a call made during registration returns instead of starting
  // over.
  registered = true;
  // The types that several sets share are added here. A type used by a single set, such as
  // VikingType, is added by that set.
  AddArgumentTypes();
  AddProfileCommands();
  AddToolCommands();
  ConsoleCommandSets::AddCampaignCommands();
  ConsoleCommandSets::AddLevelCommands();
  ConsoleCommandSets::AddInterfaceCommands();
  ConsoleCommandSets::AddDebugSettingCommands();
}

}  // namespace skerwind
