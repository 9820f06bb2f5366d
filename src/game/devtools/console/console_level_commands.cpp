/*
 * Registers the commands that act on a level being played: navigation drawing, units and squads,
 * cameras, time and weather, and the developer settings. Many of them need a live object such as a
 * wallet or a camera, so they are bound through members. The filming camera commands look up their
 * controller themselves and answer with a message when there is none. AddLevelCommands gathers
 * four of the groups, while AddDebugSettingCommands is called separately and builds its names from
 * the settings' labels.
 */
#include "engine/core/ref.h"
#include "game/devtools/console/console_bind.h"
#include "game/devtools/console/console_command_sets.h"
#include "game/devtools/debug_settings.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/level/coin_dispenser.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/wallet.h"
#include "game/heroes/abilities/house_targetable_ability.h"
#include "game/heroes/abilities/replenish_ability.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/input/level/game_controller.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/nav_roads.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/island/island_style.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/units/agent.h"
#include "game/world/camera/camera_controller.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/camera/cinematic_camera.h"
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

// The three enums are registered beside the variables that use them. Each needs its own entry,
// since the table is keyed by type and one enum's converter does not serve another.
void AddNavigationCommands() {
  using triflow::TriFlowBehaviour;
  DevConsole::AddArgumentType(typeid(TriFlowBehaviour::DebugMode), "flow drawing",
                              std::make_shared<EnumArgument<TriFlowBehaviour::DebugMode>>());
  DevConsole::AddArgumentType(typeid(TriFlowBehaviour::ColorMode), "flow colours",
                              std::make_shared<EnumArgument<TriFlowBehaviour::ColorMode>>());
  DevConsole::AddArgumentType(typeid(NavigationMesh::GizmoMode), "mesh drawing",
                              std::make_shared<EnumArgument<NavigationMesh::GizmoMode>>());
  // These are static variables bound by address, so the drawing options belong to the whole
  // program and not to one mesh or flow.
  Variable("NavigationMesh.gizmoMode", &NavigationMesh::gizmoMode);
  Variable("NavRoads.show", &NavRoads::show);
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
  // Setting a balance passes the difference to Wallet::Add. With 30 in the wallet, typing 50 adds
  // 20, and typing 10 adds -20.
  MemberValue<Wallet, int>(
      "Wallet.balance", [](const Wallet& wallet) { return wallet.Balance(); },
      [](Wallet& wallet, int value) { wallet.Add(value - wallet.Balance()); });
  // Takes a change, whereas Wallet.balance takes the total wanted.
  Member("Wallet.Add", &Wallet::Add);
  Member("SquadSelector.SelectNext", &SquadSelector::SelectNext);
  Member("SquadSelector.SelectPrevious", &SquadSelector::SelectPrevious);
  Member("SquadSelector.CycleSelection", &SquadSelector::CycleSelection);
  // The lambda settles which SelectSquad is meant, the one taking an index. The squad form further
  // down has its own name and also asks for showGodray.
  Member("SquadSelector.SelectByIndex",
         std::function<void(SquadSelector&, int)>(
             [](SquadSelector& selector, int index) { selector.SelectSquad(index); }));
  // Lets a squad be typed as an argument, as SelectSquad below requires.
  DevConsole::AddArgumentType(typeid(Ref<EnglishSquad>), "squad",
                              std::make_shared<InPlayArgument<EnglishSquad>>());
  Member("SquadSelector.SelectSquad",
         std::function<void(SquadSelector&, Ref<EnglishSquad>, bool)>(
             [](SquadSelector& selector, Ref<EnglishSquad> squad, bool showGodray) {
               selector.SelectSquad(squad, showGodray);
             }));
  // The typed names of this pair are shorter than the fields they reach, _chargesPerIsland and
  // _cooldownPeriod, so a search for the console name will not find the field.
  MemberField("ActiveAbility.charges", &ActiveAbility::_chargesPerIsland);
  MemberField("ActiveAbility.cooldown", &ActiveAbility::_cooldownPeriod);
  // The flag is a static of HouseTargetableAbility, although the command carries the prefix
  // ReplenishAbility.
  Variable("ReplenishAbility.alwaysAvailable", &HouseTargetableAbility::alwaysAvailable);
  MemberField("ReplenishAbility.replenishTime", &ReplenishAbility::replenishTime);
  Member("States.SetActive", &State::SetActive);
}

/// The filming camera's speeds, on the one controller of the level.
template <class V>
void AddCinematicSpeed(const std::string& name, V (*get)(const CinematicCameraController&),
                       void (*set)(CinematicCameraController&, V)) {
  using Controller = CinematicCameraController;
  // The reading form, without arguments. The function pointer is captured by value, so it outlives
  // this call.
  Function(name, std::function<std::string()>([get] {
             // Looked up when the command runs and not when it is registered, because registration
             // happens once while the controller may come and go.
             const Ref<Controller> controller = Controller::instance;
             return controller ? ConsoleBind::Show(get(*controller))
                               : ConsoleBind::NoTarget<Controller>();
           }));
  // The setting form takes one argument of type V, so a Vec3 speed is typed as "x,y,z" and a float
  // speed as a plain number.
  Function(name, std::function<std::string(V)>([set](V value) {
             const Ref<Controller> controller = Controller::instance;
             // Without a controller nothing is set, and the message becomes the command's output.
             if (!controller) return ConsoleBind::NoTarget<Controller>();
             set(*controller, value);
             // Success stays silent: Print ignores an empty text.
             return std::string();
           }));
}

void AddCinematicCommands() {
  using Controller = CinematicCameraController;
  Function("CinematicCamera.Activate", &CinematicCamera::Activate);
  // V is given explicitly because it cannot be deduced from a lambda; once it is known, the
  // lambdas convert to the function pointers.
  AddCinematicSpeed<Vec3>(
      "CinematicCamera.PanSpeed", [](const Controller& c) { return c.panSpeed; },
      [](Controller& c, Vec3 speed) { c.panSpeed = speed; });
  // The axis commands change one component of the same panSpeed. After PanSpeed 1,2,3, typing
  // XPanSpeed 5 leaves 5,2,3.
  AddCinematicSpeed<float>(
      "CinematicCamera.XPanSpeed", [](const Controller& c) { return c.panSpeed.x; },
      [](Controller& c, float speed) { c.panSpeed.x = speed; });
  AddCinematicSpeed<float>(
      "CinematicCamera.YPanSpeed", [](const Controller& c) { return c.panSpeed.y; },
      [](Controller& c, float speed) { c.panSpeed.y = speed; });
  AddCinematicSpeed<float>(
      "CinematicCamera.ZPanSpeed", [](const Controller& c) { return c.panSpeed.z; },
      [](Controller& c, float speed) { c.panSpeed.z = speed; });
  AddCinematicSpeed<float>(
      "CinematicCamera.RotateSpeed", [](const Controller& c) { return c.rotateSpeed; },
      [](Controller& c, float speed) { c.rotateSpeed = speed; });
  AddCinematicSpeed<float>(
      "CinematicCamera.ZoomSpeed", [](const Controller& c) { return c.zoomSpeed; },
      [](Controller& c, float speed) { c.zoomSpeed = speed; });
}

void AddCameraCommands() {
  // Yaw and position go through the camera's own functions and not straight to fields, so whatever
  // the setters do also happens for a typed value.
  MemberValue<LevelCamera, float>(
      "LevelCamera.yaw", [](const LevelCamera& camera) { return camera.Yaw(); },
      [](LevelCamera& camera, float degrees) { camera.SetYaw(degrees); });
  // Typed without spaces, as in "LevelCamera.position 10,5,-2", since a space would split it into
  // several arguments.
  MemberValue<LevelCamera, Vec3>(
      "LevelCamera.position", [](const LevelCamera& camera) { return camera.Position(); },
      [](LevelCamera& camera, Vec3 position) { camera.SetPosition(position); });
  Variable("CameraController.cameraSensitivity", &CameraController::cameraSensitivity);
  Variable("Camera.FixedShake", &CameraShaker::fixedShake);
  Variable("Camera.NumPadShakeEnabled", &CameraShaker::numPadShakeEnabled);
  Value<bool>("Camera.ShakeEnabled", &CameraShaker::ShakeEnabled, &CameraShaker::SetShakeEnabled);
  Variable("GameController.gamepadSensitivity", &GameController::gamepadSensitivity);
  Variable("TimeManager.enableTimeScale", &TimeManager::enableTimeScale);
  Variable("TimeManager.debugTimeScale", &TimeManager::debugTimeScale);
  Value<float>("LineSizeManager.lineWidth", &LineSizeManager::LineWidth,
               &LineSizeManager::SetLineWidth);
  // Wrapped so that the command has no argument to type, while the member of IslandStyle2 is bound
  // as it stands.
  Member(
      "IslandStyle.ApplyShaderConstants",
      std::function<void(IslandStyle&)>([](IslandStyle& style) { style.ApplyShaderConstants(); }));
  Member("IslandStyle2.ApplyShaderConstants", &IslandStyle2::ApplyShaderConstants);
  AddCinematicCommands();
}

void AddEnvironmentCommands() {
  using namespace EnviromentDebug;
  // The hour is an int, the other values here are floats. "Environment.hour 7.5" is refused,
  // because the int converter stops at the point and must use the whole word.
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
  // Spaces are dropped because the console splits a line at them and takes the first word as the
  // name. Other characters stay, so two labels must differ in more than their spaces to get
  // separate names.
  for (const char c : label)
    if (c != ' ') name += c;
  return name;
}

}  // namespace

// The debug settings are not part of this set; RegisterGameCommands adds them last.
void ConsoleCommandSets::AddLevelCommands() {
  AddNavigationCommands();
  AddUnitCommands();
  AddCameraCommands();
  AddEnvironmentCommands();
}

void ConsoleCommandSets::AddDebugSettingCommands() {
  // Read once, at registration, so a setting that joins the list later gets no command. The lambda
  // keeps the name, not the loop's reference, and finds the setting by it when the command runs.
  for (const DebugSettings::Setting& setting : DebugSettings::All())
    Function(CommandNameOf(setting.name),
             std::function<void()>([name = setting.name] { DebugSettings::Run(name); }));
}

}  // namespace skerwind
