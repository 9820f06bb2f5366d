/*
 * Checks how pointer, touch, pad and key input in a level turns into squad orders, from raw canvas
 * events up to the markers drawn on the spots. A PointerRationalizer reduces the canvas's events
 * to presses, clicks and drags, a CursorManager hands those to the top of the stack for the device
 * in use, and the Navigator turns them into calls on LevelSquadCommands, as the GameController
 * does for keys. FakeSquads stands behind that interface and writes the orders to a log, which the
 * level tests compare as one string. The LevelPointer fixture wires the commands before it awakens
 * the components and unhooks them before the fake goes. The last tests take the markers by
 * themselves, with their fades checked frame by frame.
 */
#include <map>

#include "engine/canvas/graphics/graphic.h"
#include "engine/core/asset.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/screen.h"
#include "engine/input/input_event.h"
#include "engine/physics/collider.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/states/state.h"
#include "game/hud/confirm/confirm_button.h"
#include "game/hud/confirm/touch_move_confirmer.h"
#include "game/input/input_helpers.h"
#include "game/input/level/click_passer.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/level/game_controller.h"
#include "game/input/level/level_squad_commands.h"
#include "game/input/level/navigator.h"
#include "game/input/level/pointer_rationalizer.h"
#include "game/input/level/target_mesh.h"
#include "game/input/level/target_weighting.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/squads/core/squad.h"
#include "game/squads/player/english_squad.h"
#include "game/world/camera/camera_controller.h"
#include "game/world/camera/level_camera.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using State = PointerRationalizer::State;

// The pointer rationaliser, fed the canvas's events one by one.

class Rationalizer : public test::EngineTest {
 protected:
  Rationalizer() {
    // All six signals write to one string, so a test checks their order against each other as well
    // as their content. The numbers are the enums' values: state1 is Hover, state2 ButtonDown,
    // state3 Dragging, and button 0 is Left. Only x is logged, and x is all that Send lets a test
    // vary.
    pointer = Make<PointerRationalizer>();
    pointer->onStateChanged.Add(pointer,
                                [this](State s) { log += fmt::format("state{} ", int(s)); });
    pointer->onButtonDown.Add(pointer, [this](PointerButton b, Vec2 p) {
      log += fmt::format("down{}@{} ", int(b), p.x);
    });
    pointer->onClick.Add(pointer, [this](PointerButton b, Vec2 p) {
      log += fmt::format("click{}@{} ", int(b), p.x);
    });
    pointer->onDragStart.Add(pointer,
                             [this](PointerButton b) { log += fmt::format("start{} ", int(b)); });
    pointer->onDrag.Add(pointer, [this](PointerButton b, Vec2 d) {
      log += fmt::format("drag{}:{} ", int(b), d.x);
    });
    pointer->onDragEnd.Add(pointer,
                           [this](PointerButton b) { log += fmt::format("end{} ", int(b)); });
  }

  // The handlers write to this fixture: the rationaliser goes first, while the fixture is whole.
  ~Rationalizer() override {
    if (pointer) engine::DestroyNow(pointer->sceneObject);
  }

  // Feeds one canvas event to the rationaliser. The same x serves as position and as delta, so a
  // press reads it as a place and a drag as a distance. The text must match one of the names below
  // exactly; any other sends nothing.
  void Send(const char* what, PointerButton button = PointerButton::Left, float x = 0) {
    PointerEvent event{.button = button, .position = {x, 0}, .delta = {x, 0}};
    const std::string name = what;
    if (name == "enter") pointer->OnPointerEnter(event);
    if (name == "exit") pointer->OnPointerExit(event);
    if (name == "press") pointer->OnPointerDown(event);
    if (name == "release") pointer->OnPointerUp(event);
    if (name == "click") pointer->OnPointerClick(event);
    if (name == "begin") pointer->OnBeginDrag(event);
    if (name == "drag") pointer->OnDrag(event);
    if (name == "end") pointer->OnEndDrag(event);
  }

  Ref<PointerRationalizer> pointer;
  std::string log;
};

TEST_F(Rationalizer, APressBecomesAClickOrADragButNeverBoth) {
  Send("enter");
  Send("press", PointerButton::Left, 10);
  Send("release");
  Send("click", PointerButton::Left, 12);
  // Hover is restored before the click is raised, so a click handler that asks for the state gets
  // Hover, not ButtonDown. The click carries its own place, 12, not the 10 of the press.
  EXPECT_EQ(log, "state1 state2 down0@10 state1 click0@12 ");
  EXPECT_EQ(pointer->GetState(), State::Hover);

  log.clear();
  Send("press", PointerButton::Left, 10);
  Send("begin");
  Send("drag", PointerButton::Left, 5);
  Send("drag", PointerButton::Right, 7);  // another button's drag is not ours
  Send("release");
  Send("click", PointerButton::Left, 20);  // the engine's click after a drag is dropped
  Send("end");
  EXPECT_EQ(log, "state2 down0@10 state3 start0 drag0:5 state1 end0 ");
  EXPECT_EQ(pointer->GetState(), State::Hover);
}

TEST_F(Rationalizer, TracksOnlyTheFirstButtonAndFollowsThePointerOut) {
  Send("enter");
  Send("press", PointerButton::Left, 1);
  // While Left is down, Right's press is not taken up, and its click must not end Left's press:
  // the state stays ButtonDown.
  Send("press", PointerButton::Right, 2);
  Send("click", PointerButton::Right, 2);
  EXPECT_TRUE(pointer->Is(PointerButton::Left));
  EXPECT_FALSE(pointer->Is(PointerButton::Right));
  EXPECT_EQ(pointer->GetState(), State::ButtonDown);

  // Leaving during a drag keeps the drag; its end then finds the pointer gone.
  Send("begin", PointerButton::Left);
  Send("exit");
  EXPECT_EQ(pointer->GetState(), State::Dragging);
  // An end for a button that did not begin the drag is ignored. Left's own end then leads to None
  // instead of Hover, because the pointer has left.
  Send("end", PointerButton::Right);
  EXPECT_EQ(pointer->GetState(), State::Dragging);
  Send("end", PointerButton::Left);
  EXPECT_EQ(pointer->GetState(), State::None);
}

TEST_F(Rationalizer, APressReleasedElsewhereWaitsForTheNextClick) {
  Send("enter");
  Send("press", PointerButton::Left, 1);
  // Released over another element: no click comes.
  log.clear();
  // Left still counts as held from the press at 1, since nothing told the rationaliser otherwise.
  // The next click completes that press and reports 8, the click's own place.
  Send("press", PointerButton::Left, 8);
  EXPECT_EQ(log, "") << "the next press is ignored";
  Send("click", PointerButton::Left, 8);
  EXPECT_EQ(log, "state1 click0@8 ");
}

TEST_F(Rationalizer, SwitchingOffDropsADragSilently) {
  Send("enter");
  Send("press");
  Send("begin");
  log.clear();
  pointer->SetEnabled(false);
  // No end0 appears: a listener that holds drag state has to drop it on state0, for no drag end
  // will follow.
  EXPECT_EQ(log, "state0 ");
  EXPECT_FALSE(pointer->Unblocked());
  pointer->SetState(State::Hover);
  pointer->SetState(State::Hover);
  EXPECT_EQ(log, "state0 state1 ") << "the same state twice is raised once";
}

// The cursor stacks.

struct Cursor : CursorManager::IPointerCursor, CursorManager::IJoystickCursor {
  // One object plays both kinds of cursor, and this single override answers for both interfaces.
  // Hover and move calls are counted rather than logged, because they come every frame and would
  // swamp the order of the others.
  void SetActive(bool active) override { calls += active ? "on " : "off "; }
  void OnButtonDown(PointerButton, Vec2) override { calls += "down "; }
  void OnButtonUp(PointerButton, Vec2) override { calls += "up "; }
  void UpdateHoverTarget(State, Vec2) override { ++hovers; }
  void OverrideCursorTexture(State, Ref<Texture>&, Vec2&) override {}
  void SetMoveInput(Vec2) override { ++moves; }
  void OnSelectButtonDown() override {}
  void OnSelectButtonUp() override {}
  std::string calls;
  int hovers = 0;
  int moves = 0;
};

struct DragCursor : CursorManager::IDragListener {
  void SetActive(bool active) override { calls += active ? "on " : "off "; }
  void OnDragStart(PointerButton) override { calls += "start "; }
  void OnDragEnd(PointerButton) override { calls += "end "; }
  void OnDrag(PointerButton, Vec2) override { calls += "drag "; }
  void OverrideCursorTexture(State, Ref<Texture>&, Vec2&) override {}
  std::string calls;
};

class CursorStacks : public test::CanvasTest {
 protected:
  CursorStacks() {
    Make<InputHelpers>();
    manager = Make<CursorManager>();
    pointer = Make<PointerRationalizer>();
    manager->pointer = pointer;
    manager->OnGameAwake();
  }

  void UsePad() {
    PostInput(PadConnectedEvent{3});
    RunFrames();
    PostInput(PadEvent{3, PadElement::South, 1});
    PostInput(PadEvent{3, PadElement::South, 0});
    DeliverInput();
  }

  // Before the manager, which outlives the test's body.
  Cursor a, b, c, pointing, stick, late;
  DragCursor camera;
  Ref<CursorManager> manager;
  Ref<PointerRationalizer> pointer;
};

TEST_F(CursorStacks, OnlyTheTopOfTheKindInUseHearsAnything) {
  manager->Add(static_cast<CursorManager::IPointerCursor*>(&a));
  manager->Add(static_cast<CursorManager::IPointerCursor*>(&b));
  EXPECT_EQ(a.calls, "on off ");
  EXPECT_EQ(b.calls, "on ");

  PointerEvent event;
  pointer->OnPointerDown(event);
  pointer->OnPointerClick(event);
  EXPECT_EQ(b.calls, "on down up ");
  EXPECT_EQ(a.calls, "on off ");

  // Taking out one below the top tells nobody; taking out the top wakes the next.
  manager->Add(static_cast<CursorManager::IPointerCursor*>(&c));
  manager->Remove(static_cast<CursorManager::IPointerCursor*>(&b));
  // b's off dates from when c went on top of it. Its removal adds nothing, and c, still on top, is
  // not switched on a second time.
  EXPECT_EQ(b.calls, "on down up off ");
  EXPECT_EQ(c.calls, "on ");
  manager->Remove(static_cast<CursorManager::IPointerCursor*>(&c));
  EXPECT_EQ(c.calls, "on off ");
  EXPECT_EQ(a.calls, "on off on ");
  EXPECT_TRUE(manager->Contains(static_cast<CursorManager::IPointerCursor*>(&a)));
  manager->Remove(static_cast<CursorManager::IPointerCursor*>(&a));
  manager->Remove(static_cast<CursorManager::IPointerCursor*>(&a));
  EXPECT_EQ(manager->PointerCursor(), nullptr);
}

TEST_F(CursorStacks, APadTakesThePointerStacksOutOfPlay) {
  manager->Add(&camera);
  manager->Add(static_cast<CursorManager::IPointerCursor*>(&pointing));
  UsePad();
  ASSERT_TRUE(CursorManager::JoystickActive());
  EXPECT_EQ(pointing.calls, "on off ");
  EXPECT_EQ(camera.calls, "on off ");

  manager->Add(static_cast<CursorManager::IJoystickCursor*>(&stick));
  // late goes onto the pointer stack while the pad is in use, so it becomes the top without being
  // switched on. It gets its first on only when the mouse moves and the pointer stacks come back.
  manager->Add(static_cast<CursorManager::IPointerCursor*>(&late));
  EXPECT_EQ(late.calls, "") << "pushed while the pad is in use";
  EXPECT_EQ(stick.calls, "on ");

  PointerEvent event;
  pointer->OnPointerDown(event);
  pointer->OnBeginDrag(event);
  pointer->OnEndDrag(event);
  // Taken after the drag events, so that only the two frames that follow are measured. They must
  // leave this count alone, while the joystick cursor gets a move call in each of them.
  const int hovers = late.hovers;
  RunFrames(2);
  EXPECT_EQ(late.hovers, hovers);
  EXPECT_EQ(late.calls, "");
  EXPECT_EQ(camera.calls, "on off ");
  EXPECT_GE(stick.moves, 2);

  MoveMouse({300, 300});
  EXPECT_TRUE(CursorManager::PointerActive());
  EXPECT_EQ(late.calls, "on ");
  EXPECT_EQ(camera.calls, "on off on ");
  EXPECT_EQ(stick.calls, "on off ");
  RunFrames();
  EXPECT_GT(late.hovers, hovers) << "the hover is refreshed every frame";
}

// Target weighting.

TEST(TargetWeighting, PrefersTheNearestInTheStickDirection) {
  // A limit of 50 degrees off the stick's direction and a reach of 5. The case at (1, 0, 1.732) is
  // only 2 away but at atan(1.732) = 60 degrees, so the angle alone rules it out; the one at 6
  // fails by distance alone. A target on the same place has no direction and is refused as well.
  TopDownWeighter weighter(50, 5);
  const Vec3 stick{1, 0, 0};
  struct Case {
    Vec3 at;
    bool reachable;
  } cases[] = {
      {{2, 0, 0}, true},       {{1, 3, 0}, true},  // height does not count
      {{1, 0, 1.732f}, false},                     // 60 degrees off
      {{0, 0, 0}, false},                          // right on top of it
      {{6, 0, 0}, false},                          // too far
      {{-1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(weighter.GetWeight({}, c.at, stick) > TopDownWeighter::kOutOfReach, c.reachable)
        << c.at.x << "," << c.at.z;
  }
  // Straight ahead the weight is one over the distance: 2 away gives 0.5, and the 10 pixels
  // further down give 0.1. Nearer targets therefore weigh more.
  EXPECT_FLOAT_EQ(weighter.GetWeight({}, {2, 0, 0}, stick), 0.5f);
  EXPECT_GT(weighter.GetWeight({}, {1, 0, 0}, stick), weighter.GetWeight({}, {2, 0, 0}, stick));

  weighter.distanceType = TopDownWeighter::DistanceType::Chebyshev;
  // Chebyshev takes the larger of the two ground offsets, so (1, 0, 1) is 1 away where a straight
  // line gives 1.414. A type the weighter does not know throws instead of falling back on some
  // default.
  EXPECT_FLOAT_EQ(weighter.GetDistance({1, 0, 1}), 1);
  weighter.distanceType = static_cast<TopDownWeighter::DistanceType>(7);
  EXPECT_THROW(weighter.GetDistance({1, 0, 1}), std::logic_error);

  ScreenSpaceWeighter screen(50, 100);
  EXPECT_FLOAT_EQ(screen.GetWeight({10, 10}, {20, 10}, {1, 0}), 0.1f);
  EXPECT_EQ(screen.GetWeight({10, 10}, {10, 10}, {1, 0}), TopDownWeighter::kOutOfReach);
}

class Weighting : public test::EngineTest {};

TEST_F(Weighting, TiesGoToTheFirstAndNoneToAnEmptyList) {
  TopDownWeighter weighter(50, 5);
  std::vector<Ref<Transform>> spots;
  // The first and third spots tie: height is left out, so both are 2 ahead and weigh 0.5. The
  // second lies 90 degrees off. The first in the list must win the tie.
  for (Vec3 at : {Vec3(0, 0, 2), Vec3(2, 0, 0), Vec3(0, 5, 2)}) {
    spots.push_back(Make<Transform>());
    spots.back()->SetPosition(at);
  }
  float best = 0;
  const std::span<const Ref<Transform>> all(spots);
  EXPECT_EQ(weighter.GetHighestWeighted(Vec3(0), all, Vec3(0, 0, 1), best), spots[0]);
  EXPECT_FLOAT_EQ(best, 0.5f);
  EXPECT_FALSE(weighter.GetHighestWeighted(Vec3(0), all.subspan(0, 0), Vec3(0, 0, 1), best));
  EXPECT_EQ(best, TopDownWeighter::kOutOfReach);
}

// Markers and the navigator, with squads that a test stands in for.

/// Two squads, each on its own spot, in the left and right thirds of a 1280-wide screen; a third
/// spot in the middle is free.
class FakeSquads : public LevelSquadCommands {
 public:
  Ref<Squad> SelectedSquad() const override { return selected; }
  int SelectedSquadIdx() const override { return Index(selected); }
  void SelectSquad(Ref<Squad> squad, bool) override {
    // Choosing the squad that is already selected neither logs nor raises the event. Otherwise the
    // new selection is stored before onSelectionChanged, so a listener that asks for SelectedSquad
    // gets the new one; the touch confirmer closes on such a change.
    if (squad == selected) return;
    selected = squad;
    log += squad ? "select" + std::to_string(Index(squad)) + " " : "deselect ";
    onSelectionChanged();
  }
  bool SelectSquad(int index) override {
    if (index >= static_cast<int>(squads.size())) return false;
    SelectSquad(squads[index], false);
    return true;
  }
  void SelectNext() override { log += "next "; }
  void SelectPrevious() override { log += "previous "; }
  Ref<Squad> GetSquadFromRaycast(Vec2 screenPos, bool& wantsHoverEffect) override {
    wantsHoverEffect = true;
    // Thirds of the screen, not squad numbers: x = 100 gives 100 * 3 / 1280 = 0.23, so third 0 and
    // squad 0, while x = 1100 gives 2.58, so third 2 and squad 1. The middle third has no squad.
    const int third = static_cast<int>(screenPos.x * 3 / 1280);
    if (third == 0) return squads[0];
    if (third == 2) return squads[1];
    return {};
  }
  Ref<Squad> GetSquadFromHit(const RaycastHit& hit) override {
    // The collider is tested first, because squadBody is empty unless a test sets it, and a hit
    // without a collider would otherwise equal it and count as squad 0.
    return hit.collider && hit.collider == squadBody ? squads[0] : Ref<Squad>();
  }
  void SetSquadHover(Ref<Squad> squad, bool hover) override { hovered[Index(squad)] = hover; }
  bool IsBlockingMove(Ref<Squad>) const override { return blocking; }
  bool HasAimingAbility(Ref<Squad>) const override { return aiming; }
  // at() throws for a squad that is not in the list: Index gives -1, which becomes a huge unsigned
  // position. Asking about no squad at all is thus an error here, not an empty spot.
  Ref<NavSpot> HeldSpot(Ref<Squad> squad) const override { return held.at(Index(squad)); }
  Ref<NavSpot> PathTargetSpot(Ref<Squad> squad) const override { return HeldSpot(squad); }
  void MoveTo(Ref<Squad> squad, Ref<NavSpot> spot) override {
    // move1to2 reads squad 1 to spot 2. held is left alone, so the squad stays on its old spot for
    // later clicks. With ordersDeselect the order also clears the selection, and that change
    // closes an open confirmer.
    log += fmt::format("move{}to{} ", Index(squad), spot->index);
    if (ordersDeselect) SelectSquad(Ref<Squad>(), false);
  }
  void SwapWith(Ref<Squad> squad, Ref<Squad> other) override {
    log += fmt::format("swap{}with{} ", Index(squad), Index(other));
    if (ordersDeselect) SelectSquad(Ref<Squad>(), false);
  }
  Ref<Squad> SquadOnSpot(Ref<NavSpot> spot) const override {
    for (size_t i = 0; i < held.size(); ++i) {
      // A spot that a test has freed is an empty reference in held, so an empty spot asked about
      // must be ruled out first or it would match that entry.
      if (spot && held[i] == spot) return squads[i];
    }
    return {};
  }
  Color SquadColor(Ref<Squad> squad) const override { return colors.at(Index(squad)); }
  Ref<NavSpot> NavSpotCast(Vec2 screenPos, Vec3*) override {
    // Points with y above 600, such as kSky, hit no spot. Otherwise min keeps x = 1280 on spot 2,
    // where the division alone would give 3. The world position is left unwritten, so callers get
    // no hit point from this fake.
    if (screenPos.y > 600) return {};
    return spots.at(std::min(2, static_cast<int>(screenPos.x * 3 / 1280)));
  }
  bool AbilityConfirmPending() const override { return confirming; }
  void ClearAbilityConfirm() override {
    confirming = false;
    log += "unconfirm ";
  }

  int Index(const Ref<Squad>& squad) const {
    for (size_t i = 0; i < squads.size(); ++i) {
      if (squads[i] == squad) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<Ref<Squad>> squads;
  std::vector<Ref<NavSpot>> spots;  // left, middle, right
  std::vector<Ref<NavSpot>> held;
  Ref<Squad> selected;
  std::map<int, bool> hovered;
  bool blocking = false;
  bool aiming = false;
  bool confirming = false;
  bool ordersDeselect = false;  ///< As the squad mover does.
  std::vector<Color> colors{Color(0.8f, 0.2f, 0.2f), Color(0.2f, 0.3f, 0.9f)};
  Ref<Collider> squadBody;
  std::string log;
};

class LevelPointer : public test::CanvasTest {
 protected:
  LevelPointer() {
    Profile::GameInit();
    // FakeSquads divides by 1280 and several tests multiply viewport points by 1280 and 720, so
    // this size has to stay in step with them.
    Screen::ReportSize({1280, 720}, false);
    Make<InputHelpers>();
    level = Spawn(
        "{name: Level, children: [{name: Input, extends: LevelInput},"
        " {name: Touch, extends: TouchMoveCanvas}]}");
    spotter = Make<NavSpotter>(level->transform);
    for (int i = 0; i < 3; ++i) {
      const Ref<NavSpot> spot = Make<NavSpot>(level->transform);
      spot->index = i;
      spot->transform->SetPosition({i * 2.0f, 0, 0});
      spot->mesh = CreateAsset<Mesh>();
      spotter->navSpots.push_back(spot.Get());
      squads.spots.push_back(spot);
      squads.squads.push_back(Make<EnglishSquad>(level->transform));
    }
    // The loop made a squad per spot; dropping the last leaves two, on spots 0 and 2, with spot 1
    // free between them.
    squads.squads.pop_back();
    squads.held = {squads.spots[0], squads.spots[2]};

    manager = level->GetComponentInChildren<CursorManager>();
    navigator = level->GetComponentInChildren<Navigator>();
    controller = level->GetComponentInChildren<GameController>();
    manager->OnGameAwake();
    // Commands go in before OnAwake, so navigator and controller have them when they start. The
    // manager is awake by then, and once set up the navigator is the top of its pointer stack.
    navigator->SetCommands(&squads);
    controller->SetCommands(&squads);
    navigator->OnAwake({});
    controller->OnAwake({});
    confirmer = level->GetComponentInChildren<TouchMoveConfirmer>(Inactive::Include);
    navigator->moveConfirmButtonContainer = confirmer;
    confirmState = Make<skerwind::State>(level->transform);
    confirmState->SetActiveSilently(false);
    confirmState->OnGameAwake();
    confirmer->SetCommands(&squads);
    confirmer->Awake(confirmState, {});
    pool = navigator->NavSpots();
    pool->OnAwake({});
    Routine<> setup = pool->SetupRoutine(spotter);
    while (setup.Step()) {
    }
    RunFrames();
  }
  ~LevelPointer() override {
    // The components can still be alive when squads, a member, is destroyed, so those given its
    // address here let go of it first. The controller is switched off before that, while its
    // commands are still set. The current confirm holder is global and would carry over into the
    // next test.
    controller->SetEnabled(false);
    controller->SetCommands(nullptr);
    navigator->SetCommands(nullptr);
    confirmer->SetCommands(nullptr);
    ConfirmButton::SetCurrent({});
  }

  void RightClick(Vec2 at) {
    // The button events carry no position, so the mouse has to be in place before they are posted.
    MoveMouse(at);
    PostInput(MouseButtonEvent{PointerButton::Right, true});
    PostInput(MouseButtonEvent{PointerButton::Right, false});
    DeliverInput();
  }

  void Key(KeyCode key) {
    PostInput(KeyEvent{key, true});
    PostInput(KeyEvent{key, false});
    DeliverInput();
  }

  bool Shown(int spot) const { return pool->MarkerOf(squads.spots[spot].Get())->IsVisible(); }

  FakeSquads squads;
  test::PostedSounds sounds;
  Ref<SceneObject> level;
  Ref<NavSpotter> spotter;
  Ref<CursorManager> manager;
  Ref<Navigator> navigator;
  Ref<GameController> controller;
  Ref<NavigatorNavSpotPool> pool;
  Ref<TouchMoveConfirmer> confirmer;
  Ref<skerwind::State> confirmState;
};

const Vec2 kLeft{100, 300}, kMiddle{640, 300}, kRight{1100, 300}, kSky{640, 700};

TEST_F(LevelPointer, ClickingASquadSelectsItAndLightsTheSpots) {
  EXPECT_EQ(pool->MarkerCount(), 3);
  EXPECT_EQ(manager->PointerCursor(), static_cast<CursorManager::IPointerCursor*>(&*navigator));

  MoveMouse(kLeft);
  EXPECT_EQ(navigator->HoverSquad(), squads.squads[0]);
  EXPECT_TRUE(squads.hovered[0]);
  EXPECT_FALSE(Shown(1));

  Click(kLeft);
  EXPECT_EQ(squads.log, "select0 ");
  RunFrames();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(i)) << i;
  const Ref<TargetNavSpot> middle = pool->MarkerOf(squads.spots[1].Get());
  RunFrames(30);
  EXPECT_NEAR(middle->visibilityFraction, 1, 1e-3f);
  EXPECT_FALSE(squads.spots[1]->highlights.empty()) << "a shown marker tints its spot";

  // Hovering the free spot highlights its marker; the squad's own spot never lights up.
  MoveMouse(kMiddle);
  RunFrames(30);
  EXPECT_EQ(navigator->HoverNavSpot(), squads.spots[1]);
  EXPECT_GT(middle->hoverFraction, 0.9f);
  MoveMouse(kLeft);
  RunFrames(30);
  EXPECT_LT(middle->hoverFraction, 0.1f);
  EXPECT_LT(pool->MarkerOf(squads.spots[0].Get())->hoverFraction, 0.01f);

  RightClick(kMiddle);
  EXPECT_EQ(squads.log, "select0 move0to1 ");

  // Left on the selected squad deselects; the markers fade and stay with their spots.
  Click(kLeft);
  EXPECT_EQ(squads.log, "select0 move0to1 deselect ");
  RunFrames(60);
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(middle->sceneObject->IsActiveSelf());
  EXPECT_EQ(middle->GetNavSpot(), squads.spots[1]) << "the navigator's markers are kept";
  EXPECT_TRUE(squads.spots[1]->highlights.empty());
  EXPECT_EQ(sounds.Take().back(), "UI/InGame/UnitDeselect");
}

TEST_F(LevelPointer, TwoButtonMisclicks) {
  Click(kMiddle);
  RightClick(kMiddle);
  EXPECT_EQ(squads.log, "");
  EXPECT_EQ(sounds.Take(), (std::vector<std::string>{"UI/InGame/Error", "UI/InGame/Error"}));
  Click(kRight);
  RightClick(kSky);
  EXPECT_EQ(squads.log, "select1 deselect ") << "no spot under the pointer deselects";
}

TEST_F(LevelPointer, OneButtonAndTouchModes) {
  Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::OneButton);
  Click(kLeft);
  Click(kMiddle);
  Click(kRight);  // a move onto the other squad's spot
  Click(kSky);
  EXPECT_EQ(squads.log, "select0 move0to1 move0to2 deselect ");

  squads.log.clear();
  Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::Touch);
  // Squad 1 is selected first. The tap in the middle proposes spot 1, and the tap on the left
  // moves the proposal to spot 0, although squad 0 stands there: with a squad selected, a tap on
  // another's spot does not select.
  Tap(kRight);
  Tap(kMiddle);
  Tap(kLeft);
  EXPECT_EQ(squads.log, "select1 ") << "a tap on a spot only proposes the move";
  EXPECT_EQ(confirmer->GetNavSpot(), squads.spots[0]) << "the latest tap moves the proposal";
  RunFrames();
  EXPECT_FALSE(navigator->HoverNavSpot()) << "no hover between touches";
  Tap(kRight);
  EXPECT_EQ(squads.log, "select1 deselect ") << "its own spot deselects";
  EXPECT_FALSE(confirmer->IsOpen());

  Tap(kLeft);
  squads.blocking = true;
  Tap(kMiddle);
  EXPECT_EQ(squads.log, "select1 deselect select0 deselect ");
  EXPECT_FALSE(confirmer->IsOpen()) << "a squad held in place is let go, not offered a move";
}

// A finger's move waits on the buttons beside the tapped spot.

class TouchConfirm : public LevelPointer {
 protected:
  TouchConfirm() {
    Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::Touch);
    squads.ordersDeselect = true;
  }

  static Vec2 On(const Ref<SceneObject>& button) { return Vec2(button->transform->Position()); }
  bool Shows(const Ref<SceneObject>& button) const { return button->IsActiveInHierarchy(); }
  Color FaceOf(const Ref<SceneObject>& button) const {
    return button->GetComponent<Graphic>()->GetColor();
  }
};

TEST_F(TouchConfirm, ATapProposesAndTheMoveButtonOrders) {
  Tap(kRight);
  sounds.Take();
  Tap(kMiddle);
  EXPECT_EQ(squads.log, "select1 ");
  ASSERT_TRUE(confirmer->IsOpen());
  EXPECT_TRUE(confirmState->IsActive());
  EXPECT_EQ(ConfirmButton::CurrentConfirmMono(), confirmer);
  EXPECT_EQ(sounds.Take(), std::vector<std::string>{"UI/InGame/UnitMarkPlace"});
  RunFrames();
  EXPECT_TRUE(Shows(confirmer->moveButton));
  EXPECT_FALSE(Shows(confirmer->selectButton)) << "nobody holds the spot";
  EXPECT_FALSE(Shows(confirmer->swapButton));
  EXPECT_EQ(FaceOf(confirmer->moveButton), squads.colors[1]) << "in the selected hero's colour";
  // Kept in a variable because Highlight is empty once the confirmer closes, while the marker
  // itself goes on fading and is checked at the end.
  const Ref<TargetNavSpot> marker = confirmer->Highlight();
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->GetNavSpot(), squads.spots[1]);
  EXPECT_TRUE(marker->IsVisible());

  // The world tap that opened it did not drop it, and the camera stood still: it stays put.
  const Vec3 where = confirmer->transform->Position();
  RunFrames(5);
  EXPECT_TRUE(confirmer->IsOpen());
  EXPECT_EQ(confirmer->transform->Position(), where);

  Tap(On(confirmer->moveButton));
  EXPECT_EQ(squads.log, "select1 move1to1 deselect ");
  EXPECT_FALSE(confirmer->IsOpen()) << "the order clears the selection, which closes it";
  EXPECT_FALSE(confirmState->IsActive());
  EXPECT_FALSE(confirmer->Highlight());
  RunFrames(60);
  EXPECT_FALSE(marker->sceneObject->IsActiveSelf()) << "its marker faded out";
}

TEST_F(TouchConfirm, AHeldSpotOffersSelectAndSwapInTheOtherHerosColour) {
  Tap(kRight);
  Tap(kLeft);  // squad 0 holds that spot
  RunFrames();
  ASSERT_TRUE(Shows(confirmer->swapButton));
  EXPECT_TRUE(Shows(confirmer->selectButton));
  // AltSquad is whoever holds the tapped spot. Swap and select both act on that squad, so they
  // wear its colour, while a plain move wears the selected squad's.
  EXPECT_EQ(confirmer->AltSquad(), squads.squads[0]);
  EXPECT_EQ(FaceOf(confirmer->swapButton), squads.colors[0]);
  EXPECT_EQ(FaceOf(confirmer->selectButton), squads.colors[0]);
  Tap(On(confirmer->swapButton));
  EXPECT_EQ(squads.log, "select1 swap1with0 deselect ");
  EXPECT_FALSE(confirmer->IsOpen());

  squads.log.clear();
  Tap(kRight);
  Tap(kLeft);
  RunFrames();
  Tap(On(confirmer->selectButton));
  EXPECT_EQ(squads.log, "select1 select0 ") << "select takes the squad on the spot instead";
  EXPECT_FALSE(confirmer->IsOpen());

  // The spot is left while the buttons are up: they fall back to a plain move.
  squads.log.clear();
  // The select button left squad 0 selected, so this tap on its own spot deselects it. Squad 1 is
  // then selected directly and the second tap opens the confirmer on squad 0's spot, which the
  // test frees by emptying held.
  Tap(kLeft);
  squads.SelectSquad(squads.squads[1], false);
  Tap(kLeft);
  squads.held[0] = {};
  RunFrames();
  EXPECT_FALSE(Shows(confirmer->swapButton));
  // Called directly, since a hidden button cannot be tapped. Both must go by who holds the spot
  // now: with nobody there they order nothing and leave the confirmer open.
  confirmer->DoSwap();
  confirmer->DoSelect();
  EXPECT_EQ(squads.log, "deselect select1 ") << "a freed spot has nobody to swap or select";
  EXPECT_TRUE(confirmer->IsOpen());
}

TEST_F(TouchConfirm, ClosesWhenAnotherHolderOrSelectionComesAlong) {
  Tap(kRight);
  Tap(kMiddle);
  ASSERT_TRUE(confirmer->IsOpen());
  const Ref<Squad> stranger = Make<Squad>(level->transform);
  // Taking over the confirm slot closes the confirmer only once a frame has run; a change of
  // selection, further down, closes it at once, with no frame in between.
  ConfirmButton::SetCurrent(stranger);  // say, an ability button's first press
  EXPECT_TRUE(confirmer->IsOpen()) << "until the frame's late update";
  RunFrames();
  EXPECT_FALSE(confirmer->IsOpen());
  EXPECT_FALSE(confirmer->Highlight());

  Tap(kMiddle);
  ASSERT_TRUE(confirmer->IsOpen());
  squads.SelectSquad(squads.squads[0], false);
  EXPECT_FALSE(confirmer->IsOpen()) << "another squad chosen";
  EXPECT_EQ(squads.log, "select1 select0 ");
}

TEST_F(TouchConfirm, GlidesOntoTheSpotOnlyWhileTheCameraTurns) {
  const Ref<SceneObject> rig = Spawn("{name: Rig, extends: LevelCamera}");
  const Ref<LevelCamera> camera = rig->GetComponent<LevelCamera>();
  RunFrames();
  const Camera& view = *camera->CameraRef();
  // Half a unit from the spot's centre (0.4 and 0.3 along the ground), so that the tapped point
  // and the spot project to different screen places and the checks can tell them apart.
  const Vec3 hit = squads.spots[1]->transform->Position() + Vec3(0.4f, 0, 0.3f);
  squads.SelectSquad(squads.squads[1], false);
  confirmer->Activate(squads.squads[1].As<EnglishSquad>(), squads.spots[1], hit);
  RunFrames(3);
  const Vec3 tapped = view.WorldToViewportPoint(hit);
  EXPECT_NEAR(confirmer->transform->Position().x, tapped.x * 1280, 0.01f) << "where it was tapped";
  EXPECT_NEAR(confirmer->transform->Position().y, tapped.y * 720, 0.01f);

  camera->SetYaw(camera->Yaw() + 30);  // more than twenty degrees at once: all the way
  RunFrames();
  const Vec3 spot = view.WorldToViewportPoint(squads.spots[1]->transform->Position());
  EXPECT_NEAR(confirmer->displayPosition.x, squads.spots[1]->transform->Position().x, 1e-4f);
  EXPECT_NEAR(confirmer->transform->Position().x, spot.x * 1280, 0.01f);
  EXPECT_NEAR(confirmer->transform->Position().y, spot.y * 720, 0.01f);
}

// Clicks on the interface that go through to the island.

struct PassedClickEars : Component, IPassedClick {
  REFLECT(PassedClickEars, Component);
  void OnPassedClick(Ref<ClickPasser>, const PointerEvent&, const RaycastHit& hit) override {
    heard.push_back(hit.collider->Name());
  }
  std::vector<std::string> heard;
};
DECLARE(PassedClickEars) {}

TEST_F(LevelPointer, APassedClickSelectsASquadFirstAndElseTellsTheWorld) {
  const Ref<SceneObject> rig = Spawn("{name: Rig, extends: LevelCamera}");
  const Ref<LevelCamera> camera = rig->GetComponent<LevelCamera>();
  RunFrames();
  const Ref<SceneObject> selectable = Make<skerwind::State>(level->transform)->sceneObject;
  // The plate fills the canvas, so it takes the taps and clicks; they reach the boxes only if the
  // passer on it sends them through. The rule ties that to the selectable state being active,
  // which the end of the test switches off.
  Show(R"([{name: Plate, rect: Fill, components: {Image: , ClickPasser: {clickMask0: all}}}])");
  const Ref<ClickPasser> passer = canvas->GetComponentInChildren<ClickPasser>();
  passer->rules = {skerwind::State::Rule{skerwind::State::Rule::Type::Needs,
                                         {selectable->GetComponent<skerwind::State>()}}};
  passer->OnGameAwake();
  passer->SetCommands(&squads);

  // A hero's body that also takes passed clicks, and a house that only does that.
  auto box = [&](const char* name, Vec3 at) {
    const Ref<SceneObject> object = SceneObject::Create(name, level->transform);
    object->transform->SetPosition(at);
    object->AddComponent<BoxCollider>()->SetSize(Vec3(0.15f));
    return object->AddComponent<PassedClickEars>();
  };
  // Each a little way along the rays through two points of the screen.
  auto along = [&](float x) {
    const Ray ray = camera->CameraRef()->ViewportPointToRay(Vec2(x, 0.5f));
    return ray.origin + ray.direction * 3.0f;
  };
  const Ref<PassedClickEars> body = box("Body", along(0.3f));
  const Ref<PassedClickEars> house = box("House", along(0.7f));
  squads.squadBody = body->GetComponent<Collider>();
  RunFrames();
  auto at = [&](const Ref<PassedClickEars>& target) {
    const Vec3 v = camera->CameraRef()->WorldToViewportPoint(target->transform->Position());
    return Vec2(v.x * 1280, v.y * 720);
  };

  Tap(at(body));
  Click(at(house));
  EXPECT_EQ(squads.log, "select0 ");
  EXPECT_TRUE(body->heard.empty()) << "a squad is chosen before anything else hears";
  EXPECT_EQ(house->heard, std::vector<std::string>{"House"});

  // The drag ends in no passed click, and with the state off the rule no longer holds, so the
  // house's count stays at the single click from before.
  Drag(at(house), at(body));
  selectable->GetComponent<skerwind::State>()->SetActive(false);
  Click(at(house));
  EXPECT_EQ(house->heard.size(), 1u) << "neither a drag nor a click while squads rest passes";
}

class SquadClicks : public test::EngineTest {};

TEST_F(SquadClicks, ASquadTakesItsPassedClicksOnItsOwnObject) {
  const Ref<Squad> plain = Make<Squad>();
  plain->Setup();
  EXPECT_FALSE(plain->passedClicker);
  const Ref<Squad> squad = Make<Squad>();
  // The listener has to be on the object before Setup, which is when the squad looks for it; plain
  // has none and its passedClicker stays empty.
  const Ref<PassedClickEars> ears = squad->sceneObject->AddComponent<PassedClickEars>();
  squad->Setup();
  EXPECT_EQ(squad->passedClicker, ears);
}

TEST_F(LevelPointer, ADragTurnsNothingIntoAnOrder) {
  Click(kLeft);
  Drag(kMiddle, kRight);
  EXPECT_EQ(squads.log, "select0 ");
  Click(kLeft);
  squads.aiming = true;
  Click(kLeft);
  RunFrames();
  EXPECT_FALSE(Shown(1)) << "an ability that aims elsewhere keeps the markers hidden";
}

TEST_F(LevelPointer, SquadButtonsAndSlowMotion) {
  // Number keys count from one and squads from zero, so 2 picks squad 1, and the same key again
  // lets it go. F with nothing selected sounds the error.
  Key(KeyCode::Alpha2);
  EXPECT_EQ(squads.SelectedSquadIdx(), 1);
  Key(KeyCode::Alpha2);
  EXPECT_EQ(squads.log, "select1 deselect ");
  EXPECT_EQ(sounds.Take().back(), "UI/InGame/UnitDeselect");
  Key(KeyCode::F);
  EXPECT_EQ(sounds.Take().back(), "UI/InGame/Error");

  Key(KeyCode::Alpha1);
  squads.confirming = true;
  Key(KeyCode::F);
  EXPECT_EQ(squads.log, "select1 deselect select0 unconfirm ");
  EXPECT_TRUE(squads.selected) << "a pending ability is withdrawn, the squad kept";

  PostInput(KeyEvent{KeyCode::Space, true});
  DeliverInput();
  RunFrames();
  EXPECT_FLOAT_EQ(TimeManager::Current(), GameController::kSlomoScale);
  // Space is still down here. Switching the controller off must give normal time back by itself,
  // since the scale is global and would otherwise stay slow with nobody left to answer the key's
  // release.
  controller->SetEnabled(false);
  EXPECT_FLOAT_EQ(TimeManager::Current(), 1);
  controller->SetEnabled(true);
  PostInput(KeyEvent{KeyCode::Space, false});
  DeliverInput();
  RunFrames();
  EXPECT_FLOAT_EQ(TimeManager::Current(), 1);
}

TEST_F(LevelPointer, DraggingTheWorldTurnsTheCameraAndNeverOrders) {
  const Ref<SceneObject> rig = Spawn("{name: Rig, extends: LevelCamera}");
  rig->transform->SetParent(level->transform);
  const Ref<LevelCamera> camera = rig->GetComponent<LevelCamera>();
  const Ref<CameraController> cameraController = rig->GetComponent<CameraController>();
  // Once awoken, the camera controller is the manager's drag listener. The assertion checks that
  // first, because without it the drag further down would turn nothing.
  cameraController->OnAwake({});
  ASSERT_EQ(manager->DragListener(),
            static_cast<CursorManager::IDragListener*>(&*cameraController));
  RunFrames();
  const float yaw = camera->Yaw();
  Drag(kLeft, kRight);
  // Repeat folds the difference into -180 to 180, so a turn past 360 is measured the short way:
  // from 350 to 20 the difference is -330, which gives 210 - 180 = 30.
  EXPECT_GT(std::abs(Repeat(camera->Yaw() - yaw + 180, 360) - 180), 20) << "a drag across turns it";
  EXPECT_EQ(squads.log, "") << "the press that became a drag selects nothing";
}

TEST_F(Weighting, TheWalkingReachTestNeverReachesFarOrOffTheMesh) {
  const Ref<NavSpot> a = Make<NavSpot>(), b = Make<NavSpot>(), far = Make<NavSpot>();
  b->transform->SetPosition({1, 0, 0});
  far->transform->SetPosition({2, 0, 0});
  NavigationTargeter targeter;
  int error = 7;
  EXPECT_FALSE(targeter.IsTargetable(*a, *a, error)) << "no mesh under it to walk";
  targeter.allowSelf = true;
  EXPECT_TRUE(targeter.IsTargetable(*a, *a, error));
  EXPECT_FALSE(targeter.IsTargetable(*a, *far, error)) << "farther than 1.8 in a straight line";
  // b is 1 away, within the 1.8, so here it is the missing mesh that refuses it. allowSelf lets a
  // spot reach itself without any walk.
  EXPECT_FALSE(targeter.IsTargetable(*a, *b, error));
  EXPECT_EQ(error, 7);
  EXPECT_EQ(targeter.GetErrorTerm(3), "UPGRADES/COMMON/TOOLTIPS/NO_TARGETS");
}

// The markers on their own.

class Markers : public test::EngineTest {
 protected:
  Markers() {
    marker = Spawn("{name: M, extends: TargetNavSpot}")->GetComponent<TargetNavSpot>();
    marker->Init();
    for (int i = 0; i < 2; ++i) {
      spots.push_back(Make<NavSpot>());
      spots.back()->mesh = CreateAsset<Mesh>();
    }
  }
  Ref<TargetNavSpot> marker;
  std::vector<Ref<NavSpot>> spots;
};

TEST_F(Markers, FadeFlashAndHighlight) {
  marker->Setup(spots[0]);
  marker->DoFlash();
  EXPECT_EQ(marker->flashFraction, 0) << "a hidden marker does not flash";
  marker->SetVisible(true);
  marker->DoFlash();
  EXPECT_EQ(marker->flashFraction, 1);
  EXPECT_EQ(spots[0]->highlights.size(), 1u);

  const Ref<TargetMeshAlpha> alpha = marker->GetComponentInChildren<TargetMeshAlpha>();
  EXPECT_NEAR(alpha->CurrentAlpha(), 0, 1e-3f) << "it fades in from nothing";
  RunFrames(60);
  // Measured once the fade has settled; the hover brightness is checked against it as a ratio, so
  // the base alpha may be retuned without touching the test.
  const float shown = alpha->CurrentAlpha();
  EXPECT_GT(shown, 0);
  marker->SetHover(true);
  RunFrames(60);
  EXPECT_NEAR(alpha->CurrentAlpha(), 4 * shown, 1e-3f) << "four times as bright when hovered";

  // Moving it to another spot takes its tint off the first.
  marker->Setup(spots[1]);
  EXPECT_TRUE(spots[0]->highlights.empty());

  const Ref<TargetNavSpotHighlight> tint = marker->GetComponentInChildren<TargetNavSpotHighlight>();
  marker->Setup(Ref<NavSpot>());
  EXPECT_FALSE(marker->sceneObject->IsActiveSelf()) << "no mesh, no marker";
  EXPECT_EQ(tint->HighlightColor().a, 0);
}

// The marker's fades move as animators with its rules would move them, to the bit, through
// shows, hides and hovers that cut one another short and frames of uneven length.
TEST_F(Markers, FadesMoveAsAnimatorsWould) {
  struct Fractions {
    float visibility = 0, hover = 0, flash = 0;
  } expected;
  // The expected values come from real animators that hang on this root and move when it is
  // updated, so they advance one step for each frame the marker gets.
  AgentStateRoot root;
  auto animate = [&](float& value, const LerpTowards& rule) {
    return TargetAnimator<float>::Create([&] { return value; }, [&](float next) { value = next; },
                                         root.RootState(), rule);
  };
  const auto visibility = animate(expected.visibility, marker->fadeInAnim);
  const auto hover = animate(expected.hover, marker->hoverInAnim);
  const auto flash = animate(expected.flash, marker->flashAnim);
  marker->autoReturnToPool = false;
  marker->Setup(spots[0]);

  auto show = [&](bool on) {
    marker->SetVisible(on);
    // Each change is told to both sides with the same rule, the in or the out one by direction.
    // Giving the animator the other rule would make the two fractions drift apart.
    visibility->SetTarget(on ? 1.0f : 0.0f,
                          {.rule = on ? marker->fadeInAnim : marker->fadeOutAnim});
  };
  auto point = [&](bool on) {
    marker->SetHover(on);
    hover->SetTarget(on ? 1.0f : 0.0f, {.rule = on ? marker->hoverInAnim : marker->hoverOutAnim});
  };
  int compared = 0;
  auto run = [&](int frames, float seconds = kFrame) {
    while (frames-- > 0) {
      // The marker's frame comes first, and the animators then step by the same frame time. The
      // comparison is exact, with no tolerance. A failed ASSERT_EQ leaves only this lambda, so
      // later runs still go ahead; the running count in the message tells the frame.
      RunFrames(1, seconds);
      root.Update();
      ASSERT_EQ(marker->visibilityFraction, expected.visibility) << "frame " << compared;
      ASSERT_EQ(marker->hoverFraction, expected.hover) << "frame " << compared;
      ASSERT_EQ(marker->flashFraction, expected.flash) << "frame " << compared;
      ++compared;
    }
  };

  show(true);
  run(3);
  marker->DoFlash();
  expected.flash = 1;
  flash->SetTarget(0, {.rule = marker->flashAnim});
  run(2, 0.07f);
  point(true);
  run(4);
  // The first fade-in has had nine frames, and this hide is itself reversed after two, so each
  // fade starts from wherever the one before it stopped.
  show(false);
  run(2, 0.01f);
  show(true);
  run(5);
  point(false);
  run(90, 0.02f);
  EXPECT_EQ(marker->visibilityFraction, 1);
  EXPECT_EQ(marker->flashFraction, 0) << "the flash has died away";
  show(false);
  run(40);
  EXPECT_EQ(marker->visibilityFraction, 0);
  EXPECT_FALSE(marker->sceneObject->IsActiveSelf()) << "gone once faded";
  EXPECT_FALSE(marker->IsVisible());
}

TEST_F(Markers, APooledMarkerGoesBackOnceFaded) {
  LocalPool<TargetMesh> pool(Spawn("{name: T, extends: TargetMesh}")->GetComponent<TargetMesh>());
  const Ref<TargetMesh> one = pool.GetInstance();
  one->Setup(spots[0]->mesh, spots[0]->transform);
  one->SetVisible(true);
  RunFrames(30);
  one->SetVisible(false);
  // SetVisible(false) only starts the fade. The marker gives itself back when it is gone, so the
  // pool must count it as in use until then; afterwards it holds no mesh.
  EXPECT_EQ(pool.InUse().size(), 1u) << "still fading";
  RunFrames(60);
  EXPECT_TRUE(pool.InUse().empty());
  EXPECT_FALSE(one->GetMesh());
}

}  // namespace
}  // namespace skerwind
