/*
 * Registers the console commands for a campaign and its heroes: starting and reseeding a campaign,
 * unlocking levels, generating islands and editing a hero's record. Entries pair a typed name with
 * a function, a lambda or a variable, and registering one runs nothing of the game. A value that
 * can be both read and set through lambdas is registered twice under one name, because
 * DevConsole::Run picks a form by its number of arguments. DevConsole::RegisterGameCommands calls
 * in here once, and the hero commands come last.
 */
#include "engine/core/ref.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/map/campaign_camera_controller.h"
#include "game/devtools/console/console_bind.h"
#include "game/devtools/console/console_command_sets.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/heroes/hero_debug.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/squads/raiders/viking_type.h"

namespace skerwind {

using namespace engine;

namespace {

using ConsoleBind::Function;
using Hero = Shared<HeroDefinition>;
using Counter = IHeroStats::Counter;

/// A counter of a hero's statistics, read and written through the hero's record.
void AddHeroCounter(const std::string& name, Counter counter) {
  // The counter is captured by value, so the command still works after this function has returned.
  // A hero alone as argument reaches this reading form.
  Function(name,
           std::function<int(Hero)>([counter](Hero hero) { return hero->Stats().Get(counter); }));
  // One argument more than the reading form, which is how Run tells the two apart. The value
  // replaces the count and is not added to it.
  Function(name, std::function<void(Hero, int)>(
                     [counter](Hero hero, int value) { hero->Stats().Set(counter, value); }));
}

void AddHeroCommands() {
  // This pair reads and writes the field directly, while the "alive" pair below goes through
  // HeroDebug.
  Function("HeroDefinition.recruited",
           std::function<bool(Hero)>([](Hero hero) { return hero->recruited; }));
  Function("HeroDefinition.recruited",
           std::function<void(Hero, bool)>([](Hero hero, bool value) { hero->recruited = value; }));
  Function("HeroDefinition.alive",
           std::function<bool(Hero)>([](Hero hero) { return HeroDebug::ConsoleAlive(*hero); }));
  Function("HeroDefinition.alive", std::function<void(Hero, bool)>([](Hero hero, bool value) {
             HeroDebug::SetConsoleAlive(*hero, value);
           }));
  const std::pair<const char*, Counter> counters[] = {
      {"vikingsKilled", Counter::VikingsKilled},  {"bountiesCollected", Counter::BountiesCollected},
      {"soldiersLost", Counter::SoldiersLost},    {"islandsVisited", Counter::IslandsVisited},
      {"timesFled", Counter::TimesFled},          {"islandsWon", Counter::IslandsWon},
      {"collectedCoins", Counter::CollectedCoins}};
  // The row "soldiersLost" yields HeroDefinition.soldiersLost in a reading and a setting form, so
  // a new counter needs just a row in the table.
  for (const auto& [name, counter] : counters)
    AddHeroCounter(std::string("HeroDefinition.") + name, counter);
  Function("HeroDefinition.LogPropertyBank",
           std::function<void(Hero)>([](Hero hero) { HeroDebug::LogPropertyBank(*hero); }));
  Function("HeroDefinition.RecruitAll", &HeroDebug::RecruitAll);
  Function("HeroDefinition.GetVikingsKilled",
           std::function<int(Hero)>([](Hero hero) { return hero->Stats().GetVikingsKilled(); }));
  // Shares its name with the form above. A raider type after the hero leads to the overload that
  // takes one.
  Function("HeroDefinition.GetVikingsKilled",
           std::function<int(Hero, VikingType)>(
               [](Hero hero, VikingType type) { return hero->Stats().GetVikingsKilled(type); }));
  // The count of 1 is fixed here, so a line passes on a single kill and has to be repeated for
  // more.
  Function("HeroDefinition.RegisterVikingKilled",
           std::function<void(Hero, VikingType)>(
               [](Hero hero, VikingType type) { hero->Stats().KilledViking(type, 1); }));
  Function("HeroDefinition.RandomVikingKills",
           std::function<void(Hero)>([](Hero hero) { HeroDebug::RandomVikingKills(*hero); }));
  Function("HeroDefinition.AllRandomKillsAndLosses", &HeroDebug::AllRandomKillsAndLosses);
  // Narrows the upgrade argument to traits. Complete hands these markers to the argument type when
  // it asks for suggestions.
  ConsoleArgumentMarkers traits;
  traits.upgradeTypes.push_back({HeroUpgradeTypeEnum::Trait});
  // Markers go by parameter position: the empty braces stand for the hero, which needs none, and
  // the second entry belongs to the upgrade.
  Function("HeroDefinition.SetTrait",
           std::function<void(Hero, Ref<HeroUpgradeDefinition>)>(
               [](Hero hero, Ref<HeroUpgradeDefinition> trait) { hero->SetTrait(*trait); }),
           {{}, traits});
}

}  // namespace

void ConsoleCommandSets::AddCampaignCommands() {
  // Needed by the hero commands that take a VikingType: without an entry for the type, Run could
  // not convert the word and would refuse the line.
  DevConsole::AddArgumentType(typeid(VikingType), "raider",
                              std::make_shared<EnumArgument<VikingType>>());
  Function("Profile.NewGame",
           std::function<void(int)>([](int seed) { MetaMenuHelpers::NewGame(seed); }));
  Function("Campaign.seed", &CampaignManager::Seed);
  Function("Campaign.progression", &CampaignManager::Progression);
  Function("Campaign.ReseedAllLevels", &CampaignManager::ReseedAllLevels);
  Function("Campaign.UnlockAllLevels", &CampaignManager::UnlockAllLevels);
  Function("Campaign.UnlockLevels", &CampaignManager::UnlockLevels);
  Function("Campaign.PaintAllIslands", &CampaignManager::PaintAllIslands);
  // Bound by address with no function between, so this is the very variable that LevelNode
  // declares.
  ConsoleBind::Variable("Campaign.allowLockedLevels", &LevelNode::allowLockedLevels);
  Function("CampaignMapUI.NextTurn", &CampaignMapUI::DbgNextTurn);
  ConsoleBind::Variable("CampaignMapUI.alwaysAllowNextTurn", &CampaignMapUI::alwaysAllowNextTurn);
  // A pointer to member names a field without an object, so unlike the variables above it needs a
  // controller to act on.
  ConsoleBind::MemberField("CampaignCameraController.limited", &CampaignCameraController::limited);
  Function("IslandGenerator.GenerateAllAvailable", &IslandGenerator::GenerateAllAvailable_Console);
  Function("IslandGenerator.GenerateAll", &IslandGenerator::GenerateAll);
  Function("IslandGenerator.DestroyAll", &IslandGenerator::DestroyAll);
  AddHeroCommands();
}

}  // namespace skerwind
