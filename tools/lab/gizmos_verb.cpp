/*
 * Boots the game as a developer run, leaves one gizmo debugger drawing, and saves the screen with
 * the gizmo view on, beside a JSON line that tells what was drawn. The arguments are parsed in two
 * passes, host options first and the verb's own after. The formation choice opens a scene of its
 * own; the other three start a campaign, wait until the level runs, and then have their debugger
 * switched on and set. The gizmo view goes on after all the waiting, one frame before the lines
 * are counted and the shot is taken.
 */
#include <fmt/format.h>

#include <filesystem>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_of.h"
#include "engine/gfx/gizmo_view.h"
#include "engine/gfx/gizmos.h"
#include "game/devtools/console_status.h"
#include "game/devtools/gizmo_debuggers.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/units/agent.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

// What the command line asks for, with the values used where it is silent. An empty `mode` stands
// for the chosen debugger's own default, and `colors` and `side` matter to triflow alone.
struct Options {
  int seed = 1;
  std::string debugger;
  std::string mode;
  std::string colors = "agents";
  std::string side = "english";
  float seconds = 1;
  std::filesystem::path shot;
};

// Reads what `TakeHostOptions` has left over; a word that is not known here goes to `Unknown`.
// Whatever can be checked without a game is checked here, before one is started. A mode name is
// checked later, in `ModeNamed`, once the debugger and so the enum are known.
Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  bool seeded = false;
  OptionReader reader(arguments);
  while (reader.Next()) {
    const std::string& argument = reader.argument();
    if (argument == "--seed") {
      options.seed = WholeNamed(reader.value(), "the seed");
      // The default seed is a number like any other, so a flag tells whether one was given.
      seeded = true;
    } else if (argument == "--debugger") {
      options.debugger = reader.value();
    } else if (argument == "--mode") {
      options.mode = reader.value();
    } else if (argument == "--colors") {
      options.colors = reader.value();
    } else if (argument == "--side") {
      options.side = reader.value();
    } else if (argument == "--seconds") {
      options.seconds = static_cast<float>(WholeNamed(reader.value(), "the seconds"));
    } else if (argument == "--shot") {
      options.shot = reader.value();
    } else {
      reader.Unknown();
    }
  }
  if (!seeded) throw UsageError("gizmos needs --seed");
  if (options.shot.empty()) throw UsageError("gizmos needs --shot FILE.png");
  const std::string_view debuggers[] = {"navmesh", "navpos", "triflow", "formation"};
  // Leaving --debugger out gives an empty name, which is not in the list and so is refused here
  // too. `Choose` relies on this check.
  if (std::ranges::find(debuggers, options.debugger) == std::end(debuggers))
    throw UsageError(fmt::format("unknown debugger '{}'", options.debugger));
  if (options.colors != "agents" && options.colors != "factions")
    throw UsageError(fmt::format("--colors is agents or factions, not '{}'", options.colors));
  if (options.side != "english" && options.side != "viking")
    throw UsageError(fmt::format("--side is english or viking, not '{}'", options.side));
  return options;
}

/// The member of `Enum` named `name`, in any case; the usage names the others.
template <class Enum>
Enum ModeNamed(std::string_view name, Enum fallback) {
  if (name.empty()) return fallback;
  std::string known;
  for (const EnumMember& member : TypeOf<Enum>().template As<EnumType>().members) {
    if (ConsoleStatus::Equals(member.name, name)) return static_cast<Enum>(member.value);
    // The list for the error grows during the search and is complete when it is needed, since the
    // throw comes after every member has been passed over. Members A and B read "A, B".
    known += (known.empty() ? "" : ", ") + std::string(member.name);
  }
  throw UsageError(fmt::format("unknown mode '{}'; it is one of {}", name, known));
}

// The first `T` found, inactive ones included, or an error that names `what`. It does not check
// that there is no second.
template <class T>
Ref<T> TheOne(std::string_view what) {
  const Ref<T> found = FindFirst<T>(Inactive::Include);
  if (!found) throw std::runtime_error(fmt::format("the level has no {}", what));
  return found;
}

/// A second position debugger like the view's, on the triangle farthest from every agent, a little
/// above it; the view's own is off. Under the pivot the squads would hide the drawing.
void MoveToAClearTriangle(NavPosDebugger::GizmoMode mode) {
  constexpr float kAbove = 0.4f;
  const Ref<Island> island = IslandGameplayManager::Instance()->island();
  const Ref<NavigationMesh> mesh = island->navMesh();
  std::vector<Vec3> agents;
  // Either side may be missing, and null or inactive agents are passed over, since they cover
  // nothing in the picture.
  for (const Ref<Faction>& side : {island->english, island->vikings})
    if (side)
      for (const Ref<Agent>& agent : side->agents)
        if (agent && agent->sceneObject->IsActiveInHierarchy())
          agents.push_back(agent->transform->Position());
  Vec3 clearest = kZero;
  // Starting below zero lets the first triangle win whatever its distance. On a mesh without
  // triangles the point stays at `kZero`.
  float clearance = -1;
  for (const Tri* tri : mesh->tris) {
    const Vec3 centre = mesh->transform->TransformPoint(tri->pos);
    // With no agents each triangle keeps this largest float, and the first one is taken, because a
    // later equal value is not greater.
    float nearest = std::numeric_limits<float>::max();
    for (const Vec3& at : agents) nearest = std::min(nearest, Distance(at, centre));
    // Only the nearest agent counts: a triangle whose nearest agent is 3 away loses to one whose
    // nearest is 5 away, however far off its other agents are.
    if (nearest > clearance) clearance = nearest, clearest = centre;
  }
  const Ref<NavPosDebugger> debugger =
      SceneObject::Create("Lab Position Debugger")->AddComponent<NavPosDebugger>();
  debugger->transform->SetPosition(clearest + Vec3(0.15f, kAbove, 0.1f));
  debugger->gizmoMode = mode;
  // The level is already running when this debugger is made, so its setup is called by hand.
  debugger->OnSetup(island);
}

/// Switches the other debuggers off, so that the picture shows one; sets the chosen one up and
/// says what it shows.
std::string Choose(const Options& options) {
  // All go off before one comes back on; the other way round, the chosen one would be switched off
  // as well.
  for (const Ref<IslandGizmoDebugger>& debugger : FindAll<IslandGizmoDebugger>(Inactive::Include))
    debugger->SetEnabled(false);
  if (options.debugger == "navmesh") {
    const Ref<NavMeshDebugger> debugger = TheOne<NavMeshDebugger>("mesh debugger");
    debugger->SetEnabled(true);
    debugger->gizmoMode = ModeNamed(options.mode, NavMeshDebugger::GizmoMode::Weight);
    // Read back from the debugger, so that the JSON line has the mode in its declared spelling
    // whatever case was typed, and the default's name when none was given.
    return std::string(EnumName(debugger->gizmoMode));
  }
  if (options.debugger == "navpos") {
    const Ref<NavPosDebugger> debugger = TheOne<NavPosDebugger>("position debugger");
    debugger->SetEnabled(true);
    debugger->gizmoMode =
        ModeNamed(options.mode, NavPosDebugger::GizmoMode::BarycentricCoordinates);
    return std::string(EnumName(debugger->gizmoMode));
  }
  // Only triflow gets this far: `ParseOptions` has refused unknown names, and the caller does not
  // come here for formation.
  const Ref<TriFlowDebugger> debugger = TheOne<TriFlowDebugger>("flow debugger");
  debugger->SetEnabled(true);
  debugger->gizmoMode = ModeNamed(options.mode, TriFlowDebugger::GizmoMode::Distance);
  debugger->colorMode = options.colors == "agents" ? TriFlowDebugger::ColorMode::AgentColors
                                                   : TriFlowDebugger::ColorMode::FactionColors;
  debugger->side = options.side == "english" ? Faction::Side::English : Faction::Side::Viking;
  return std::string(EnumName(debugger->gizmoMode));
}

int GizmosVerb(std::span<const std::string> arguments) {
  // A copy that can be changed, since `TakeHostOptions` takes its options out of the list and
  // `ParseOptions` must see only the rest.
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const HostOptions host = TakeHostOptions(words);
  const Options options = ParseOptions(words);
  GameSession session(host, GameSession::Drawing::On);
  // Formation does not go through `Choose`, so this word is what its JSON line gives as the mode.
  std::string shows = "grid";
  if (options.debugger == "formation") {
    session.Boot({"--dev", "--scene", "Formations"});
    session.Until("the formations", [] { return bool(FindFirst<FormationDebugger>()); });
  } else {
    StartCampaign(session, {.seed = options.seed, .device = host.device, .arguments = {"--dev"}});
    session.Until("the level to run", &GameSession::LevelRuns);
    shows = Choose(options);
  }
  session.Wait(options.seconds);
  // The clear triangle is looked for after the wait, because it depends on where the agents stand
  // by then. The view's own debugger passes its mode on to the new one. The tenth of a second
  // afterwards is about three frames of 1/30 s.
  if (options.debugger == "navpos") {
    const Ref<NavPosDebugger> pivot = TheOne<NavPosDebugger>("position debugger");
    pivot->SetEnabled(false);
    MoveToAClearTriangle(pivot->gizmoMode);
    session.Wait(0.1f);
  }
  GizmoView::SetOn(true);
  // A frame has to be drawn with the view on, or the shot would still hold the screen from before
  // the switch.
  session.Step();
  // Two indices make one line, so 240 indices count as 120 lines.
  const size_t lines = GizmoView::CollectFor(Camera::Main()).Lines().indices.size() / 2;
  // A bare file name has an empty parent path, and then there is no folder to make.
  if (!options.shot.parent_path().empty())
    std::filesystem::create_directories(options.shot.parent_path());
  session.Shot().SavePng(options.shot);
  GizmoView::SetOn(false);
  JsonLine()
      .Add("debugger", options.debugger)
      .Add("mode", shows)
      .Add("lines", static_cast<int>(lines))
      .Add("shot", options.shot.string())
      .Print();
  // Called before the exit code is chosen, so that the game quits in good order and prints its
  // faults even when no line was drawn.
  const int finished = session.Finish();
  return lines == 0 ? 1 : finished;
}

const RegisterVerb kVerb(
    {"gizmos",
     "--seed S --debugger navmesh|navpos|triflow|formation [--mode M] [--colors agents|factions] "
     "[--side english|viking] [--seconds T] --shot FILE.png",
     "Shows one gizmo debugger in a developer run and saves the screen with the gizmo view on. "
     "navmesh, navpos and triflow draw over the first level of the campaign of seed S, after T "
     "seconds of it (1 unless given): the mesh's edges (mode Weight adds the pipes), the "
     "position under the camera's pivot (BarycentricCoordinates, BarycentricStrings, "
     "BarycentricVectors, TriFlowEnglish, TriFlowViking) or a side's flow field (Distance, "
     "Direction, Tree) in agent or faction colours. formation opens the developer scene "
     "\"Formations\". Prints the number of lines drawn, and exits with 1 when there are none.",
     GizmosVerb});

}  // namespace
}  // namespace lab
