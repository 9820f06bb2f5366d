#include "engine/core/ref.h"
#include "game/devtools/console/console_bind.h"
#include "game/devtools/console/console_command_sets.h"
#include "game/devtools/debug_settings.h"
#include "game/gameflow/level/coin_dispenser.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/wallet.h"
#include "game/heroes/abilities/replenish_ability.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/input/level/game_controller.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/render/island/island_style.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/units/agent.h"
#include "game/world/camera/camera_controller.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/camera/level_camera.h"
#include "game/world/environment/environment_debug.h"
#include "game/world/ships/longship.h"

namespace skerwind {

using namespace engine;

namespace {

using ConsoleBind::Function;
using ConsoleBind::Member;
using ConsoleBind::MemberField;
using ConsoleBind::MemberValue;
using ConsoleBind::Value;
using ConsoleBind::Variable;

void AddNavigationCommands() {
  using triflow::TriFlowBehaviour;
  DevConsole::AddArgumentType(typeid(TriFlowBehaviour::DebugMode), "flow drawing",
                              std::make_shared<EnumArgument<TriFlowBehaviour::DebugMode>>());
  DevConsole::AddArgumentType(typeid(TriFlowBehaviour::ColorMode), "flow colours",
                              std::make_shared<EnumArgument<TriFlowBehaviour::ColorMode>>());
  Variable("TriFlowBehaviour.drawMode", &TriFlowBehaviour::drawMode);
  Variable("TriFlowBehaviour.colorMode", &TriFlowBehaviour::colorMode);
  Variable("TriFlowBehaviour.debugDraw", &TriFlowBehaviour::debugDraw);
}

void AddUnitCommands() {
  MemberField("Agent.maxSpeed", &Agent::maxSpeed);
  Variable("Raid.bountyMultiplier", &Raid::bountyMultiplier);
  Member("Longship.Launch", &Longship::Launch);
  Member("House.DebugPillage", &House::DebugPillage);
  Function("House.PillageAll", &House::PillageAll);
  Function("CoinDispenser.DispenseCoins", &CoinDispenser::DispenseCoins);
  Function("CoinDispenser.TeaseCoins", &CoinDispenser::TeaseCoins);
  MemberValue<Wallet, int>(
      "Wallet.balance", [](const Wallet& wallet) { return wallet.Balance(); },
      [](Wallet& wallet, int value) { wallet.Add(value - wallet.Balance()); });
  Member("Wallet.Add", &Wallet::Add);
  Member("SquadSelector.SelectNext", &SquadSelector::SelectNext);
  Member("SquadSelector.SelectPrevious", &SquadSelector::SelectPrevious);
  Member("SquadSelector.CycleSelection", &SquadSelector::CycleSelection);
  Member("SquadSelector.SelectByIndex",
         std::function<void(SquadSelector&, int)>(
             [](SquadSelector& selector, int index) { selector.SelectSquad(index); }));
  MemberField("ActiveAbility.charges", &ActiveAbility::_chargesPerIsland);
  MemberField("ActiveAbility.cooldown", &ActiveAbility::_cooldownPeriod);
  MemberField("ReplenishAbility.replenishTime", &ReplenishAbility::replenishTime);
}

void AddCameraCommands() {
  MemberValue<LevelCamera, float>(
      "LevelCamera.yaw", [](const LevelCamera& camera) { return camera.Yaw(); },
      [](LevelCamera& camera, float degrees) { camera.SetYaw(degrees); });
  MemberValue<LevelCamera, Vec3>(
      "LevelCamera.position", [](const LevelCamera& camera) { return camera.Position(); },
      [](LevelCamera& camera, Vec3 position) { camera.SetPosition(position); });
  Variable("CameraController.cameraSensitivity", &CameraController::cameraSensitivity);
  Variable("Camera.FixedShake", &CameraShaker::fixedShake);
  Variable("Camera.NumPadShakeEnabled", &CameraShaker::numPadShakeEnabled);
  Value<bool>("Camera.ShakeEnabled", &CameraShaker::ShakeEnabled, &CameraShaker::SetShakeEnabled);
  Variable("GameController.gamepadSensitivity", &GameController::gamepadSensitivity);
  Value<float>("LineSizeManager.lineWidth", &LineSizeManager::LineWidth,
               &LineSizeManager::SetLineWidth);
  Member(
      "IslandStyle.ApplyShaderConstants",
      std::function<void(IslandStyle&)>([](IslandStyle& style) { style.ApplyShaderConstants(); }));
  Member("IslandStyle2.ApplyShaderConstants", &IslandStyle2::ApplyShaderConstants);
}

void AddEnvironmentCommands() {
  using namespace EnviromentDebug;
  Value<int>("Environment.hour", &Hour, &SetHour);
  Value<float>("Environment.snowfall", &Snowfall, &SetSnowfall);
  Value<float>("Environment.rainfall", &Rainfall, &SetRainfall);
  Value<float>("Environment.cloudCoverage", &CloudCoverage, &SetCloudCoverage);
  Value<float>("Environment.thunder", &Thunder, &SetThunder);
  Value<float>("Environment.wind", &Wind, &SetWind);
  Value<float>("Environment.snowCoverage", &SnowCoverage, &SetSnowCoverage);
  Value<float>("Environment.temperature", &Temperature, &SetTemperature);
  Value<float>("Environment.daysPerSecond", &DaysPerSecond, &SetDaysPerSecond);
}

/// "Win Level" becomes "Debug.WinLevel".
std::string CommandNameOf(const std::string& label) {
  std::string name = "Debug.";
  for (const char c : label)
    if (c != ' ') name += c;
  return name;
}

}  // namespace

void ConsoleCommandSets::AddLevelCommands() {
  AddNavigationCommands();
  AddUnitCommands();
  AddCameraCommands();
  AddEnvironmentCommands();
}

void ConsoleCommandSets::AddDebugSettingCommands() {
  for (const DebugSettings::Setting& setting : DebugSettings::All())
    Function(CommandNameOf(setting.name),
             std::function<void()>([name = setting.name] { DebugSettings::Run(name); }));
}

}  // namespace skerwind
