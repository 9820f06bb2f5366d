/*
 * Plays a fixed script of mouse, touch and pad input against a generated island and prints a JSON
 * line for each check made. Run builds the level by hand, calling the hooks itself, then
 * alternates between posting input events and stepping frames, because posted input shows its
 * effect only once frames have run. The parts share one squad and build on each other: each starts
 * from the spot where the part before left that squad, so they can't be reordered freely. Points
 * to click come from projecting world positions through the level's camera just before use. The
 * level is wiped and destroyed at the end, before the world is reset.
 */
#include <charconv>
#include <filesystem>
#include <optional>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/host/device.h"
#include "engine/host/window/gl_surface.h"
#include "engine/input/input_event.h"
#include "engine/math/random.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level_hooks.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/abilities/replenish_ability.h"
#include "game/heroes/hero_definition.h"
#include "game/hud/confirm/touch_move_confirmer.h"
#include "game/hud/island/squad_replenish_ui.h"
#include "game/input/input_helpers.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/level/navigator.h"
#include "game/input/level/target_mesh.h"
#include "game/input/level/world_space_cursor_icon.h"
#include "game/input/level/world_space_cursor_mover.h"
#include "game/input/level/world_space_nav_spot_cursor.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad_mover.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_level.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_spawner.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/uikit/graphics/progress_bar.h"
#include "game/uikit/platform/platform_canvas_scaler.h"
#include "game/units/agent.h"
#include "game/units/agent_updater.h"
#include "game/world/camera/level_camera.h"
#include "lab/island_trial.h"
#include "lab/json_line.h"
#include "lab/lab_level.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

// Run also derives the beach and coin targets from the width: 9 - 3 = 6 for the minimum beach and
// 9 for the coins.
constexpr Vec3Int kIslandSize{9, 2, 9};
// All the waits below are counted in frames of this length, so 30 frames are one second and
// changing it stretches or shrinks every wait.
constexpr float kFrameSeconds = 1.0f / 30;
// Serves as the screen size as well as the picture size, so projected points and the edge tests
// share one set of pixels.
constexpr Vec2Int kShotSize{1280, 720};

struct Options {
  int seed = 1;
  std::string device = "desktop";
  std::optional<std::filesystem::path> shots;
};

// Device names are checked here, so that an unknown one ends in a usage error before any level is
// built. Without --shots the path stays empty, and the pictures are skipped.
Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  for (OptionReader reader(arguments); reader.Next();) {
    const std::string& argument = reader.argument();
    if (argument == "--seed") {
      options.seed = WholeNamed(reader.value(), "the seed");
    } else if (argument == "--device") {
      options.device = reader.value();
      if (options.device != "desktop" && options.device != "phone" && options.device != "tablet")
        throw UsageError("--device takes desktop, phone or tablet");
    } else if (argument == "--shots") {
      options.shots = reader.value();
    } else {
      reader.Unknown();
    }
  }
  return options;
}

// Steps the world by hand, on the calling thread; a count of zero runs nothing.
void Frames(int count) {
  for (int i = 0; i < count; ++i) World::RunFrame(kFrameSeconds);
}

/// As the window gives them: a move, then the press and the release in frames of their own.
void Click(Vec2 at, PointerButton button) {
  PostInput(MouseMoveEvent{at.x, at.y});
  // The pointer rests at the new place for two frames before the button goes down, so the hover
  // can catch up with it.
  Frames(2);
  PostInput(MouseButtonEvent{button, true});
  PostInput(MouseButtonEvent{button, false});
  Frames(3);
}

/// A finger down and, a few frames later, up again at the same point.
void Tap(Vec2 at) {
  PostInput(TouchEvent{0, TouchPhase::Began, at.x, at.y});
  Frames(2);
  PostInput(TouchEvent{0, TouchPhase::Ended, at.x, at.y});
  Frames(3);
}

Vec2 OnScreen(const Camera& camera, Vec3 world) { return Vec2(camera.WorldToScreenPoint(world)); }

// The margin keeps a point clear of the screen's edges, with the limits themselves left out: a
// margin of 160 accepts x between 160 and 1120 and y between 160 and 560.
bool InView(const Camera& camera, Vec3 world, float margin) {
  const Vec2 p = OnScreen(camera, world);
  return p.x > margin && p.y > margin && p.x < kShotSize.x - margin && p.y < kShotSize.y - margin;
}

// Does nothing without a directory. Seed 1 and "held" give pointer-1-held.png, so a second run
// with the same seed writes to the same names.
void Shot(const std::optional<std::filesystem::path>& shots, int seed, const char* what) {
  if (shots)
    Graphics::CaptureScreen().SavePng(*shots / fmt::format("pointer-{}-{}.png", seed, what));
}

/// The stick held at `x`, `y` for a number of frames and then let go.
void Stick(float x, float y, int frames) {
  // Both axes are posted on each call, so a push along one clears the other. Nothing here returns
  // them to zero afterwards: the caller lets go with a call of zeros.
  PostInput(PadEvent{0, PadElement::LeftX, x});
  PostInput(PadEvent{0, PadElement::LeftY, y});
  Frames(frames);
}

// Takes four frames in all, two with the button down and two after it is up, so that two presses
// in a row stay apart.
void PadPress(PadElement element) {
  PostInput(PadEvent{0, element, 1});
  Frames(2);
  PostInput(PadEvent{0, element, 0});
  Frames(2);
}

// Throws when the level can't supply what the script needs, such as a squad or a free spot in
// sight; a check that merely fails is counted, and the script goes on.
int Run(std::span<const std::string> arguments) {
  const Options options = ParseOptions(arguments);
  // The device and the screen size are settled before any interface is instantiated, since the
  // canvas is scaled for them.
  Device::Current() = Device::Named(options.device, kShotSize);
  StartIslandVerb(options.shots, kShotSize);
  Screen::ReportSize(kShotSize, false);
  Profile::GameInit();
  // Needs GameInit first, as it reaches straight into the user settings.
  Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::TwoButton);
  // Taken after the setup above, so only errors logged from here on count against the run.
  const int errorsBefore = Log::ErrorCount();
  int failures = 0;
  const auto check = [&](const char* what, bool ok) {
    JsonLine().Add("check", what).Add("ok", ok).Print();
    // Adds one for a failure and nothing for a success, so one run reports on later checks too.
    failures += !ok;
  };
  {
    // The trial lives in this block with the references taken from it, so all of them are let go
    // before World::Reset.
    IslandTrial trial({.seed = options.seed,
                       .size = kIslandSize,
                       .minimumBeach = kIslandSize.x - 3.0f,
                       .coinTarget = kIslandSize.x});
    trial.Run();
    const Ref<Island> island = trial.island();
    // Seeded again after the trial, so that what the level draws from here on doesn't depend on
    // how many numbers building the island used up.
    Random::Seed(options.seed);
    // Everything instantiated below hangs under this root: the hook loops find their components by
    // searching it, and destroying it takes the level down.
    const auto [root, updater] = StartLevelRoot(island);

    const Ref<LabLevel> level = AddLabLevel(root);
    const Ref<SceneObject> services =
        Instantiate(Assets::Template<SceneObject>("SquadServices"), root->transform);
    const Ref<SceneObject> rig =
        Instantiate(Assets::Template<SceneObject>("LevelCamera"), root->transform);
    const Ref<SceneObject> input =
        Instantiate(Assets::Template<SceneObject>("LevelInput"), root->transform);
    const Ref<SquadSpawner> spawner = services->GetComponent<SquadSpawner>();
    const Ref<SquadSelector> selector = services->GetComponent<SquadSelector>();
    const Ref<CursorManager> cursors = input->GetComponent<CursorManager>();
    const Ref<Navigator> navigator = input->GetComponentInChildren<Navigator>();
    // The interface's move confirmer, which the scene gives the navigator.
    const Ref<SceneObject> touchCanvas =
        Instantiate(Assets::Template<SceneObject>("TouchMoveCanvas"), root->transform);
    touchCanvas->GetComponent<PlatformCanvasScaler>()->OnGameAwake();
    // The search includes inactive objects, so the confirmer is found even while its buttons are
    // hidden.
    const Ref<TouchMoveConfirmer> confirmer =
        touchCanvas->GetComponentInChildren<TouchMoveConfirmer>(Inactive::Include);
    // Set before the level's hooks run, so the navigator has its confirmer by the time it is set
    // up.
    navigator->moveConfirmButtonContainer = confirmer;
    confirmer->OnAwake({});
    const Ref<LevelCamera> camera = rig->GetComponent<LevelCamera>();
    // The pad cursors' markers, which the level's manager hands out.
    const Ref<IslandGameplayManager> manager = SceneObject::Create("Level Manager", root->transform)
                                                   ->AddComponent<IslandGameplayManager>();
    // The pool has to be in place before a pad cursor comes on, because the cursor's marker is
    // drawn from it.
    manager->worldSpaceCursorIconPool =
        Instantiate(Assets::Template<SceneObject>("CursorIcons"), root->transform)
            ->GetComponent<WorldSpaceCursorIconPool>();
    cursors->OnGameAwake();

    // The level's hooks, as its manager calls them.
    for (const Ref<LevelHooks::IAwake>& hook :
         root->GetComponentsInChildren<LevelHooks::IAwake>(Inactive::Include)) {
      // The three kinds of hook run in separate passes over the whole tree, so every awake hook is
      // done before the first setup hook starts.
      hook->OnAwake({});
    }
    for (const Ref<LevelHooks::ISetupIslandCoroutine>& hook :
         root->GetComponentsInChildren<LevelHooks::ISetupIslandCoroutine>(Inactive::Include)) {
      // Finish runs the routine to its end on the spot; no frames pass between its steps.
      hook->OnSetupRoutine(island).Finish();
    }
    for (const Ref<LevelHooks::ISetupIsland>& hook :
         root->GetComponentsInChildren<LevelHooks::ISetupIsland>(Inactive::Include)) {
      hook->OnSetup(island);
    }
    // Started only once setup is complete, and paired with EndThread before the wipe.
    updater->BeginThread();

    std::vector<std::shared_ptr<HeroDefinition>> heroes;
    // Two heroes are the least the script can do with: one squad is ordered about, and the other
    // holds the spot for the swap.
    for (int i = 0; i < 2; ++i) {
      auto hero = std::make_shared<HeroDefinition>(i);
      hero->nameTerm = fmt::format("Hero{}", i);
      hero->SetColor(kHeroColors[i % 3]);
      heroes.push_back(hero);
    }
    // The soldiers are drawn from their hero's baked pictures, as in a campaign.
    if (options.shots) GiveHeroesLooks(heroes, root, options.seed);
    spawner->SpawnEnglishSquads(heroes);
    Frames(1);
    // Waits at most 1800 frames, a minute of game frames, and leaves as soon as deployment ends.
    // Running out of time is not an error in itself; having no squads is.
    for (int i = 0; i < 1800 && level->deploying; ++i) Frames(1);
    const std::vector<Ref<EnglishSquad>> squads = selector->Squads();
    if (squads.empty()) throw std::runtime_error("no squad was deployed");
    Frames(30);

    const Camera& view = *camera->CameraRef();
    const Ref<EnglishSquad> chosen = squads.front();
    // The squad's first spot is remembered because the touch part sends it back there.
    const Ref<NavSpot> from = chosen->navSpotOccupant->GetNavSpot();
    // A free spot that the camera sees, well away from the squad.
    Ref<NavSpot> to;
    // Keeps the farthest visible free spot under 4 units: of spots at 1.5, 3.2 and 4.5 the one at
    // 3.2 wins. Starting from 0 with a strict comparison also rules out the squad's own spot, at
    // distance 0.
    float bestDistance = 0;
    for (NavSpot* spot : island->navSpotter->navSpots) {
      const Vec2 p = OnScreen(view, spot->navPos.Pos());
      const bool seen =
          p.x > 100 && p.y > 100 && p.x < kShotSize.x - 100 && p.y < kShotSize.y - 100;
      const float d = Distance(spot->navPos.Pos(), from->navPos.Pos());
      if (seen && !spot->IsOccupied() && d > bestDistance && d < 4) {
        to = spot;
        bestDistance = d;
      }
    }
    if (!to) throw std::runtime_error("no free spot in sight");

    const Ref<NavigatorNavSpotPool> pool = navigator->NavSpots();
    if (options.device == "desktop") {
      Click(OnScreen(view, chosen->HeroAgent()->transform->Position()), PointerButton::Left);
      check("selected by a click on its hero", selector->SelectedSquad() == chosen);
      // Compared within a small tolerance, since a tenth has no exact float value.
      check("time runs at a tenth", std::abs(TimeManager::Current() - 0.1f) < 1e-4f);
      Frames(20);
      const Ref<TargetNavSpot> marker = pool->MarkerOf(to.Get());
      check("the spots light up", pool->Visible() && marker && marker->IsVisible());
      check("the view leans towards the selected hero",
            Length(camera->CurrentSquadSelectOffset()) > 0.05f);
      // Only a move, with no button, so the highlight can be checked before anything is ordered.
      PostInput(
          MouseMoveEvent{OnScreen(view, to->navPos.Pos()).x, OnScreen(view, to->navPos.Pos()).y});
      Frames(20);
      check("the spot under the pointer is highlighted",
            navigator->HoverNavSpot() == to && marker->hoverFraction > 0.5f);
      if (options.shots) {
        Graphics::CaptureScreen().SavePng(*options.shots /
                                          fmt::format("pointer-{}-spots.png", options.seed));
      }
      Click(OnScreen(view, to->navPos.Pos()), PointerButton::Right);
      // The squad's spot changes when the order is taken, not on arrival, which is why this can be
      // checked a few frames after the click while the squad is still on its way.
      check("a right click on the spot orders it there",
            chosen->navSpotOccupant->GetNavSpot() == to);
      check("the order ends the selection and the slow motion",
            !selector->SelectedSquad() && std::abs(TimeManager::Current() - 1) < 1e-4f);
      Frames(60);
      check("the markers are hidden again", !pool->Visible() && !marker->IsVisible());
      if (options.shots) {
        Graphics::CaptureScreen().SavePng(*options.shots /
                                          fmt::format("pointer-{}-walking.png", options.seed));
      }
    } else {
      // A phone or a tablet has no mouse: the squad is sent there by the mover itself.
      SquadMover::MoveTo(chosen, to);
      // From here the script counts on the squad holding `to`, whichever branch ran, which leaves
      // `from` free to be proposed by touch.
      Frames(60);
    }

    // The same by touch: a tap chooses, a tap on a spot only proposes, and the move button orders.
    Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::Touch);
    // Once the walking hero stands where a finger can find it.
    for (int i = 0; i < 60; ++i) {
      // Tries the raycast before waiting, then every ten frames, for 600 frames at most. The point
      // is projected anew on each try because the hero may still be walking.
      bool hover = false;
      if (selector->GetSquadFromRaycast(OnScreen(view, chosen->HeroAgent()->transform->Position()),
                                        hover)) {
        break;
      }
      Frames(10);
    }
    Tap(OnScreen(view, chosen->HeroAgent()->transform->Position()));
    check("selected by a tap on its hero", selector->SelectedSquad() == chosen);
    Frames(10);
    // The spot tapped is the one the squad left, so a move made too early would show as the squad
    // holding `from` again.
    Tap(OnScreen(view, from->navPos.Pos()));
    check("a tap on a spot only proposes the move",
          selector->SelectedSquad() == chosen && chosen->navSpotOccupant->GetNavSpot() == to &&
              confirmer->IsOpen() && confirmer->GetNavSpot() == from);
    check("the proposed spot is marked",
          confirmer->Highlight() && confirmer->Highlight()->IsVisible());
    // Gives the buttons time to settle before the picture is taken and the move button's position
    // is read.
    Frames(20);
    if (options.shots) {
      Graphics::CaptureScreen().SavePng(*options.shots /
                                        fmt::format("pointer-{}-confirm.png", options.seed));
    }
    // The button's position is used as a screen point as it stands, without the camera, unlike the
    // points in the world.
    Tap(Vec2(confirmer->moveButton->transform->Position()));
    check("the move button sends it and closes", chosen->navSpotOccupant->GetNavSpot() == from &&
                                                     !selector->SelectedSquad() &&
                                                     !confirmer->IsOpen());

    // The other squad's spot, proposed as the navigator would for a tap on it: select and swap
    // come in that hero's colour, and swap trades the two spots.
    const Ref<EnglishSquad> other = squads.at(1);
    // The first squad holds `from` again by now, so the swap has two different spots to trade.
    const Ref<NavSpot> otherSpot = other->navSpotOccupant->GetNavSpot();
    selector->SelectSquad(chosen, false);
    Frames(10);
    confirmer->Activate(chosen, otherSpot, otherSpot->navPos.Pos());
    Frames(20);
    // AltSquad has to be the squad that holds the proposed spot; the select and swap buttons act
    // on it.
    check("a held spot offers select and swap", confirmer->AltSquad() == other &&
                                                    confirmer->selectButton->IsActiveSelf() &&
                                                    confirmer->swapButton->IsActiveSelf());
    Shot(options.shots, options.seed, "held");
    Tap(Vec2(confirmer->swapButton->transform->Position()));
    check("the swap button trades the spots",
          chosen->navSpotOccupant->GetNavSpot() == otherSpot && !confirmer->IsOpen());
    // The touch part ends here; the frames that follow let the swapped squads walk before the pad
    // takes over.
    Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::TwoButton);
    Frames(60);

    // With a pad, the nav-spot cursor rolls its ball over the island to a spot, and select hands
    // the spot over.
    const Ref<WorldSpaceNavSpotCursor> padCursor =
        Instantiate(PrefabManager::Instance()->navSpotCursor, root->transform);
    // The cursor's callback writes here by reference, so the variable must outlive the cursor; it
    // is declared in the block that also destroys the root.
    Ref<NavSpot> picked;
    padCursor->Init(chosen, island, [&picked](Ref<NavSpot> spot) { picked = spot; }, {});
    std::vector<Ref<NavSpot>> everywhere;
    for (NavSpot* spot : island->navSpotter->navSpots) everywhere.emplace_back(spot);
    // Occupied spots are offered too, so the ball can settle wherever the stick takes it.
    padCursor->SetCandidates(everywhere);
    SceneObject::Create("Input Helpers", root->transform)->AddComponent<InputHelpers>();
    // Pad 0 is the one that Stick and PadPress post for, and it must be connected before they are
    // used.
    PostInput(PadConnectedEvent{0, "Lab pad", PadModel::XboxOne});
    Frames(2);
    PadPress(PadElement::North);  // the pad becomes the player's controller
    // The manager knows cursors by this interface; the same cast is used to take it off again.
    cursors->Add(static_cast<CursorManager::IJoystickCursor*>(padCursor.Get()));
    Frames(10);
    check("the pad cursor comes on with its marker",
          padCursor->sceneObject->IsActiveSelf() && padCursor->Icon());
    // Right, then down: each push runs along one of the island's axes.
    Stick(0.9f, 0, 4);
    // Also sets the sideways axis back to zero, so the ball turns downwards instead of running on
    // diagonally.
    Stick(0, -0.9f, 8);
    check("the stick rolls the ball onto a spot", static_cast<bool>(padCursor->navSpot()));
    // Letting go starts the snap, and the second of frames lets it finish before the distance is
    // measured.
    Stick(0, 0, 30);
    const Ref<NavSpot> aimed = padCursor->navSpot();
    // Without a spot the offset falls back to kOne, about 1.41 long once flattened, so nothing is
    // read through an empty reference and the check fails. Height is dropped because only the
    // place on the ground counts.
    Vec3 off = aimed ? padCursor->mover->floorPosition() - aimed->transform->Position() : kOne;
    off.y = 0;
    check("let go, it snaps onto the spot", aimed && Length(off) < 0.01f);
    Shot(options.shots, options.seed, "pad");
    PadPress(PadElement::South);
    // Tests `picked` first, since two empty references would otherwise compare equal.
    check("select hands the spot over", picked && picked == aimed);
    cursors->Remove(static_cast<CursorManager::IJoystickCursor*>(padCursor.Get()));
    Frames(10);

    // A squad sent into a house shows its healing bars over it.
    Ref<SquadReplenishLocation> house;
    // Takes the first available house well inside the view. When there is none the whole part is
    // skipped without a check, so the number of lines printed can differ between seeds.
    for (const Ref<SquadReplenishLocation>& candidate :
         island->GetComponentsInChildren<SquadReplenishLocation>()) {
      if (candidate->Available() && InView(view, candidate->transform->Position(), 160)) {
        house = candidate;
        break;
      }
    }
    if (house) {
      const Ref<SquadReplenishUI> bars = house->GetComponentInChildren<SquadReplenishUI>();
      // As the replenish ability sends it once its house is chosen.
      if (const Ref<ReplenishAbility> rest =
              chosen->GetComponentInChildren<ReplenishAbility>(Inactive::Include)) {
        rest->SelectLocation(house);
      }
      // Waits until four agents are inside, for 900 frames or 30 seconds at most; if they never
      // arrive, the check below still runs and judges what is there.
      for (int i = 0; i < 900 && house->NumContainedAgents() < 4; ++i) Frames(1);
      Frames(15);
      check("a house shows its healing bars", bars && bars->InUse() &&
                                                  bars->visibility->sceneObject->IsActiveSelf() &&
                                                  bars->startUnitsProgress->ratio() > 0);
      Shot(options.shots, options.seed, "replenish");
    }
    Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::TwoButton);

    JsonLine()
        .Add("event", "result")
        .Add("seed", options.seed)
        .Add("from", from->index)
        .Add("to", to->index)
        .Add("markers", pool->MarkerCount())
        .Add("failures", failures)
        .Print();

    // Agent updates end before the wipe hooks run, so that none is at work on an island being
    // taken apart.
    updater->EndThread();
    for (const Ref<LevelHooks::IWipeIsland>& hook :
         root->GetComponentsInChildren<LevelHooks::IWipeIsland>(Inactive::Include)) {
      hook->OnWipe(island);
    }
    island->english->presenceObj->OnIslandWipe();
    island->vikings->presenceObj->OnIslandWipe();
    // The factions' wipe routines are run to their end here, before the root goes.
    island->english->OnIslandWipe({}).Finish();
    island->vikings->OnIslandWipe({}).Finish();
    Destroy(root);
    World::RunFrame(kFrameSeconds);
  }
  World::Reset();
  // An error in the log fails the run even when every check passed.
  return failures == 0 && Log::ErrorCount() == errorsBefore ? 0 : 1;
}

// Constructing this constant registers the verb during static initialisation; nothing else refers
// to Run.
const RegisterVerb kVerb(
    {"pointer", "[--seed S] [--device desktop|phone|tablet] [--shots DIR]",
     "Builds an island of nine by two from the seed with the level's camera and input, deploys "
     "two squads, and plays through the real mouse path: a left click on the first hero selects "
     "it, time slows, the nav-spot markers light up and the one under the pointer brightens, and "
     "a right click on a free spot sends the squad there. Then by touch: a tap selects it again, a "
     "tap on its old spot shows the move buttons there, and the move button sends it; on the other "
     "squad's spot select and swap show too, and swap trades them. Then by pad: the nav-spot "
     "cursor's ball rolls onto a spot, snaps onto it when the stick is let go, and select hands "
     "it over. Last, the squad goes into a house, which shows its healing bars. Prints each "
     "check; fails when one does. --device sizes the interface as on that device. --shots saves "
     "the lit spots, the squad on its way, the move "
     "buttons, the held spot's buttons, the pad cursor and the healing bars.",
     Run});

}  // namespace
}  // namespace lab
