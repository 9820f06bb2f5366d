#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "engine/content/assets.h"
#include "engine/core/lifetime.h"
#include "engine/gfx/image.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/abilities/house_targetable_ability.h"
#include "game/heroes/abilities/nav_spot_targetable_ability.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/input/level/navigator.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/units/agent.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// Every ability a squad can be given, by its template.
constexpr const char* kAbilities[] = {
    "Ability_JoystickMove", "Ability_Replenish", "Ability_Evacuate",    "Ability_Invulnerable",
    "Ability_CallTroops",   "Ability_Bomb",      "Ability_GroundPound", "Ability_Mine",
    "Ability_ArcheryFocus", "Ability_Plunge",    "Ability_PikeCharge"};
/// A level that every ability's settings have.
constexpr int kUpgradeLevel = 1;
/// Game seconds for the target manager to work the new ability's targets out.
constexpr float kWorkOutSeconds = 2;
/// Frames for the markers to fade in, slowed as a picked squad slows the game.
constexpr int kShowFrames = 90;
/// Game seconds from firing to the picture of the effect.
constexpr float kEffectSeconds = 0.8f;

struct Options {
  int seed = 1;
  int level = 0;
  std::optional<std::filesystem::path> shots;
};

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  OptionReader reader(arguments);
  while (reader.Next()) {
    if (reader.argument() == "--seed") {
      options.seed = Whole(reader.value());
    } else if (reader.argument() == "--level") {
      options.level = Whole(reader.value());
    } else if (reader.argument() == "--shots") {
      options.shots = reader.value();
    } else {
      reader.Unknown();
    }
  }
  return options;
}

/// Aims one ability of the first squad, as its button's focus does, and reports what it shows.
void Aim(GameSession& session, const Options& options, const Ref<IslandGameplayManager>& manager,
         const Ref<EnglishSquad>& squad, const char* name) {
  const Ref<ActiveAbility> ability =
      squad->upgradeManager->AddUpgrade(Assets::Template<UpgradeComponent>(name), kUpgradeLevel)
          .As<ActiveAbility>();
  if (!ability) return;
  session.Wait(kWorkOutSeconds);
  // As the ability's button does when it takes the focus.
  manager->squadSelector->SelectSquad(squad, false);
  if (ability->focus) ability->focus->SetActive(true);
  squad->upgradeManager->OnAbilitySelected(ability);
  if (manager->navigatorNavSpotPool) manager->navigatorNavSpotPool->SetDirty();
  // Every frame while its squad is picked, as the button does.
  for (int frame = 0; frame < kShowFrames; ++frame) {
    session.Step();
    ability->UpdateSquadSelected();
  }
  std::optional<std::string> param, value;
  std::string term = ability->GetNotificationTerm(param, value);
  if (term.empty()) term = ability->_tooltipDescription;
  const auto* spots = dynamic_cast<const NavSpotTargetableAbility*>(ability.Get());
  const auto* aimed = dynamic_cast<const TargetableAbility*>(ability.Get());
  JsonLine()
      .Add("ability", name)
      .Add("available", ability->IsAvailable() ? 1 : 0)
      .Add("targeting", aimed && aimed->isTargeting() ? 1 : 0)
      .Add("markers", spots ? static_cast<int>(spots->candidates.size()) : 0)
      .Add("term", term)
      .Print();
  if (options.shots)
    session.Shot().SavePng(
        *options.shots / fmt::format("abilities-{}-{}-{}.png", options.seed, options.level, name));
  // A house ability, through the pad's cursor: it rests on the nearest open house; select.
  if (auto* onHouses = dynamic_cast<HouseTargetableAbility*>(ability.Get());
      onHouses && ability->IsAvailable()) {
    onHouses->joystickCursor()->SetActive(true);
    session.Step();
    if (options.shots)
      session.Shot().SavePng(*options.shots / fmt::format("abilities-{}-{}-{}-cursor.png",
                                                          options.seed, options.level, name));
    onHouses->joystickCursor()->OnSelectButtonDown();
    onHouses->joystickCursor()->SetActive(false);
    JsonLine()
        .Add("ability", name)
        .Add("active", ability->isActive() ? 1 : 0)
        .Add("charges", ability->chargesRemaining())
        .Print();
    session.Wait(kEffectSeconds);
  }
  // Fired at its first target through the pointer's path: hover it, and let the press go.
  auto* onSpots = dynamic_cast<NavSpotTargetableAbility*>(ability.Get());
  if (onSpots && !onSpots->candidates.empty() && ability->IsAvailable()) {
    onSpots->UpdateHoverTarget(onSpots->candidates.front());
    ability->pointerCursor()->OnButtonUp(PointerButton::Left, Vec2(0));
    JsonLine().Add("ability", name).Add("fired", ability->isActive() ? 1 : 0).Print();
    session.Wait(kEffectSeconds);
    if (options.shots)
      session.Shot().SavePng(*options.shots / fmt::format("abilities-{}-{}-{}-fired.png",
                                                          options.seed, options.level, name));
    if (ability->isActive()) ability->Cancel();
  }
  if (ability->focus) ability->focus->SetActive(false);
  squad->upgradeManager->OnAbilityDeselected(ability);
  manager->squadSelector->SelectSquad({}, false);
  Destroy(ability->sceneObject);
  session.Wait(1);
}

int Abilities(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const HostOptions host = TakeHostOptions(words);
  const Options options = ParseOptions(words);
  if (options.shots) std::filesystem::create_directories(*options.shots);
  GameSession session(host, GameSession::Drawing::On);
  StartCampaign(session, {.seed = options.seed, .level = options.level, .device = host.device});
  Ref<IslandGameplayManager> manager;
  session.Until("the squads to stand on the island", [&] {
    manager = IslandGameplayManager::Instance();
    return manager && manager->island() && manager->squadSelector &&
           !manager->squadSelector->Squads().empty() && manager->states &&
           manager->states->running && manager->states->running->sceneObject->IsActiveInHierarchy();
  });
  session.Wait(1);
  const Ref<EnglishSquad> squad = manager->squadSelector->Squads().front();
  // Two men down, so that the house abilities have something to do.
  for (int i = 0; i < 2; ++i) {
    const std::vector<Ref<Agent>> living = squad->livingAgents;
    for (auto agent = living.rbegin(); agent != living.rend(); ++agent) {
      if (*agent && *agent != squad->HeroAgent()) {
        (*agent)->KillImmediate();
        break;
      }
    }
  }
  session.Wait(1);
  for (const char* name : kAbilities) Aim(session, options, manager, squad, name);
  return session.Finish();
}

const RegisterVerb kVerb(
    {"abilities", "[--seed S] [--level L] [--shots DIR]",
     "Plays the level of the campaign of seed S until its squads stand, gives the first squad each "
     "ability in turn and aims it as its button's focus would, and prints a line for each: whether "
     "it can be used, whether it shows targets, how many spot markers, and the notice's term. "
     "--shots saves the screen while each one is aimed.",
     Abilities});

}  // namespace
}  // namespace lab
