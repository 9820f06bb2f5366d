/*
 * Drives trees of agent states and compares what their handlers wrote into one shared trace. A
 * typical test builds a tree under the root, switches states or runs root updates, and then takes
 * the trace, which also empties it. Together the tests pin down the order in which states go off,
 * come on and are updated, and what happens when a handler changes other handlers, states or the
 * tree in the middle of that.
 */
#include "game/foundation/states/agent_state.h"

#include <deque>

#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

class AgentStateTest : public test::EngineTest {
 protected:
  /// A state that writes "+name", "-name", "name empty" and, when updated, "name" into the trace.
  Shared<AgentState> Traced(std::string name, const Shared<AgentState>& parent,
                            StateOptions options = {}) {
    // The handlers join after Create has returned, so a state created active leaves no "+name" in
    // the trace.
    const Shared<AgentState> state = AgentState::Create(name, parent, options);
    state->OnChange.Add([=, this](bool on) { trace.push_back((on ? "+" : "-") + name); });
    state->OnEmpty.Add([=, this] { trace.push_back(name + " empty"); });
    state->OnUpdate.Add([=, this] { trace.push_back(name); });
    return state;
  }

  std::vector<std::string> Trace() { return std::exchange(trace, {}); }

  // Declared before root and so destroyed after it: the trace outlives the tree whose handlers
  // write into it.
  std::vector<std::string> trace;
  AgentStateRoot root;
};

TEST_F(AgentStateTest, SwitchesRivalsOffBottomUpAndAncestorsOnTopDown) {
  const auto idle = Traced("idle", root, {.exclusive = true});
  // Created active below a state that is off, it brings its parent on as well, as the later
  // "-idle" shows.
  const auto dozing = Traced("dozing", idle, {.active = true});
  const auto burning = Traced("burning", root, {.active = true});
  const auto fighting = Traced("fighting", root, {.exclusive = true});
  const auto striking = Traced("striking", fighting, {.exclusive = true});
  Trace();

  // Exclusive states under one parent give way to each other: dozing goes before idle, then
  // fighting comes before striking. Burning is not exclusive and stays on. Only striking reports
  // itself empty, since fighting has striking below it.
  EXPECT_TRUE(striking->SetActive(true));
  EXPECT_THAT(Trace(), ElementsAre("-dozing", "-idle", "+fighting", "+striking", "striking empty"));
  EXPECT_TRUE(burning->IsActive());

  // Switching on a state that is already on returns false and writes nothing.
  EXPECT_FALSE(striking->SetActive(true));
  striking->SetActive(false);
  EXPECT_THAT(Trace(), ElementsAre("-striking", "fighting empty"));

  // The root counts as empty once fighting is off, although burning is still on: a state that is
  // not exclusive does not keep its parent from being empty. That is what brings idle back.
  root->OnEmpty.Add(idle, &AgentState::SetActiveTrue);
  fighting->SetActive(false);
  EXPECT_THAT(Trace(), ElementsAre("-fighting", "+idle", "idle empty"));

  root.UpdateEmpties();
  EXPECT_THAT(Trace(), ElementsAre("idle empty", "burning empty"));
}

TEST_F(AgentStateTest, AChangeDuringTheUpdateCountsOnlyFurtherDownTheTree) {
  const auto early = Traced("early", root);
  // Two levels down, so that finding the place after it goes through two switched-off states.
  const auto branch = AgentState::Create("branch", root);
  // The active actor brings inner and branch on with it, so that switching branch off later has
  // something to undo.
  const auto actor = Traced("actor", AgentState::Create("inner", branch), {.active = true});
  const auto victim = Traced("victim", root, {.active = true});
  const auto late = Traced("late", root);
  actor->OnUpdate.Add([&] {
    // Early stands before the actor and has missed its turn, so it waits for the next update,
    // while late stands after it and still gets one in this update. Victim loses the turn it was
    // due, and switching branch off takes the running actor off too.
    early->SetActive(true);
    late->SetActive(true);
    victim->SetActive(false);
    branch->SetActive(false);
    // The assignment drops the actor's own entry and those of the four switches, so only turns
    // taken after this point show up.
    trace = {"acted"};
  });

  root.Update();
  EXPECT_THAT(Trace(), ElementsAre("acted", "late"));
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre("early", "late"));
  root->Update();
  EXPECT_THAT(Trace(), ElementsAre("early", "late"));
}

TEST_F(AgentStateTest, SurvivesHandlersThatDestroyTheirStateOrTheTree) {
  // The test keeps a plain pointer and no share, so the state may lose its last holder in
  // OnDestroy while its own handler is still running.
  AgentState* doomed = Traced("doomed", root, {.active = true}).get();
  doomed->OnUpdate.Add([doomed] { doomed->OnDestroy(); });
  const auto last = Traced("last", root, {.active = true});
  root.Update();
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre("doomed", "last", "last"));

  // This handler takes down the whole tree. The state after it gets no turn, and last itself stays
  // on, with no "-last" in the trace, but has no parent any more.
  last->OnUpdate.Add([&] { root.OnDestroy(); });
  Traced("never", root, {.active = true});
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre("last"));
  EXPECT_TRUE(last->IsActive());
  EXPECT_FALSE(last->Parent());
}

TEST_F(AgentStateTest, AnUpdateHandlerAddedOrRemovedInAnUpdateCountsFromTheNextOne) {
  const auto state = AgentState::Create("state", root, {.active = true});
  Action<> second;
  const Action<> first = state->OnUpdate.Add([&] {
    trace.push_back("first");
    // The guard adds the second handler once, during the first update. It must wait for the next
    // update even though it stands behind the handler that is running.
    if (!second) second = state->OnUpdate.Add([&] { trace.push_back("second"); });
  });
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre("first"));
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre("first", "second"));

  state->OnUpdate.Remove(first);
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre("second"));
  state->OnUpdate.Remove(second);
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre());

  // Alone again, a handler that removes itself still runs to its end, once.
  Action<> alone;
  // The handle is captured by reference, because it is assigned only after Add has returned. The
  // entry is written after the removal, so the handler's captures must last until the call ends.
  alone = state->OnUpdate.Add([&] {
    state->OnUpdate.Remove(alone);
    trace.push_back("alone");
  });
  root.Update();
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre("alone"));
}

TEST_F(AgentStateTest, ALaterStateCallsItsHandlerAsAnEarlierOneInTheSameUpdateLeftIt) {
  const auto early = AgentState::Create("early", root, {.active = true});
  const auto late = AgentState::Create("late", root, {.active = true});
  const Ref<SceneObject> owner = SceneObject::Create();
  const Action<> old = late->OnUpdate.Add([&] { trace.push_back("old"); });
  int frame = 0;
  // Update 1 writes "old". In update 2 the swap comes before late's turn, so "new" is called at
  // once. In update 3 the owner is destroyed first, and its handler is silent in updates 3 and 4.
  early->OnUpdate.Add([&] {
    if (++frame == 2) {
      late->OnUpdate.Remove(old);
      late->OnUpdate.Add(owner, [&] { trace.push_back("new"); });
    }
    if (frame == 3) DestroyNow(owner);
  });
  for (int i = 0; i < 4; ++i) root.Update();
  EXPECT_THAT(Trace(), ElementsAre("old", "new"));
}

TEST_F(AgentStateTest, AStatesHandlersAreCalledAsTheyStoodWhenItsTurnCame) {
  const auto early = AgentState::Create("early", root, {.active = true});
  // Every handler keeps to one pointer, as a unit's do, so that the list keeps copies of them.
  struct Named {
    std::vector<std::string>* trace;
    const char* name;
  };
  struct Scene {
    std::vector<std::string>* trace;
    Shared<AgentState> state;
    Action<> replaced;
    int frame = 0;
    // A deque leaves its elements where they are when it grows at the end, so the pointers kept by
    // the handlers stay valid.
    std::deque<Named> names;

    Action<> Traced(const char* name) {
      const Named* named = &names.emplace_back(Named{trace, name});
      return state->OnUpdate.Add([named] { named->trace->push_back(named->name); });
    }
  } scene{&trace, AgentState::Create("state", root, {.active = true})};
  Scene* const s = &scene;
  // The first swaps the one after it, which this update still calls.
  s->state->OnUpdate.Add([s] {
    // The early state has already raised the frame when this runs, so the swap happens in the very
    // first update.
    if (s->frame != 1) return;
    s->state->OnUpdate.Remove(s->replaced);
    s->replaced = s->Traced("fourth");
  });
  s->replaced = s->Traced("second");
  // Ahead of it in the update: first one in the place of another, then one more.
  early->OnUpdate.Add([s] {
    if (++s->frame == 3) {
      s->state->OnUpdate.Remove(s->replaced);
      s->Traced("fifth");
    }
    if (s->frame == 4) s->Traced("sixth");
  });
  for (int i = 0; i < 4; ++i) {
    root.Update();
    trace.push_back("|");
  }
  // Update 1 still calls "second" although it was removed a moment before. Update 2 calls its
  // replacement, "fourth". Update 3 calls "fifth", which was swapped in before the state's turn,
  // and update 4 calls "sixth" as well, added just as early.
  EXPECT_THAT(Trace(),
              ElementsAre("second", "|", "fourth", "|", "fifth", "|", "fifth", "sixth", "|"));
}

TEST_F(AgentStateTest, HandlersThatKeepMoreThanAPointerAreUpdatedInTheirPlace) {
  // A unit's handlers keep a pointer; these keep two, or are a method with its object, and their
  // states stand between states whose handlers keep one.
  struct Tracer {
    std::vector<std::string>* trace;
    void Method() { trace->push_back("method"); }
  } tracer{&trace};
  std::vector<std::string>* const t = &trace;
  const char* const wide = "wide";
  const auto one = AgentState::Create("one", root, {.active = true});
  const auto two = AgentState::Create("two", root, {.active = true});
  const auto three = AgentState::Create("three", root, {.active = true});
  one->OnUpdate.Add([t] { t->push_back("narrow"); });
  two->OnUpdate.Add([t, wide] { t->push_back(wide); });
  two->OnUpdate.Add([t] { t->push_back("after wide"); });
  three->OnUpdate.Add(&tracer, &Tracer::Method);
  three->OnUpdate.Add([t] { t->push_back("after method"); });
  // The second update must repeat the order of the first.
  for (int i = 0; i < 2; ++i) {
    root.Update();
    trace.push_back("|");
  }
  EXPECT_THAT(Trace(), ElementsAre("narrow", "wide", "after wide", "method", "after method", "|",
                                   "narrow", "wide", "after wide", "method", "after method", "|"));
}

TEST_F(AgentStateTest, AListMadeAgainCallsEachStatesHandlersAsTheyNowStand) {
  // Every update the first state switches another, so that the list is made again after its
  // turn, and on some it also changes the handlers of the state after it.
  const auto early = AgentState::Create("early", root, {.active = true});
  const auto kept = AgentState::Create("kept", root, {.active = true});
  const auto toggled = AgentState::Create("toggled", root);
  const Action<> old = kept->OnUpdate.Add([this] { trace.push_back("old"); });
  int frame = 0;
  early->OnUpdate.Add([&] {
    // On in odd updates and off in even ones, so the set of active states differs from one update
    // to the next.
    toggled->SetActive(++frame % 2 == 1);
    if (frame == 2) {
      kept->OnUpdate.Remove(old);
      kept->OnUpdate.Add([this] { trace.push_back("new"); });
    }
    if (frame == 3) kept->OnUpdate.Add([this] { trace.push_back("more"); });
  });
  for (int i = 0; i < 4; ++i) {
    root.Update();
    trace.push_back("|");
  }
  // The swap in update 2 and the addition in update 3 count in those same updates, because early
  // runs before kept.
  EXPECT_THAT(Trace(), ElementsAre("old", "|", "new", "|", "new", "more", "|", "new", "more", "|"));
}

TEST_F(AgentStateTest, TheListFollowsStatesThatJoinAndLeaveTheTree) {
  const auto first = Traced("first", root, {.active = true});
  const auto middle = Traced("middle", root, {.active = true});
  const auto last = Traced("last", root);
  root.Update();
  // A new child is updated straight after its parent and so ahead of middle, which was there
  // first.
  const auto joined = Traced("joined", first, {.active = true});
  root.Update();
  // Taking a state out of the tree this way leaves no "-middle" in the trace.
  middle->OnDestroy();
  last->SetActive(true);
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre("first", "middle", "first", "joined", "middle", "+last",
                                   "last empty", "first", "joined", "last"));
}

TEST_F(AgentStateTest, ASwitchReachesTheSameStatesWhenItsHandlersChangeTheTree) {
  const auto rival = Traced("rival", root, {.active = true, .exclusive = true});
  const auto first = Traced("first", rival, {.active = true});
  Traced("second", rival);
  const auto third = Traced("third", rival, {.active = true});
  const auto victim = Traced("victim", root, {.exclusive = true});
  const auto bystander = Traced("bystander", root, {.active = true});
  const auto late = Traced("late", root, {.exclusive = true});
  const auto winner = Traced("winner", root, {.exclusive = true});
  root.Update();
  Trace();
  winner->SetActive(true);
  EXPECT_THAT(Trace(), ElementsAre("-first", "-third", "-rival", "+winner", "winner empty"));
  EXPECT_TRUE(bystander->IsActive());

  // On its way off, the rival takes a rival after it out of the tree, switches on another and
  // adds a third: the switch still finds every one that is on.
  first->SetActive(true);
  third->SetActive(true);
  root.Update();
  Trace();
  rival->OnDeactivate.Add([&] {
    victim->OnDestroy();
    late->SetActive(true);
    // Created on and exclusive, the newcomer puts late off while the handler is still running,
    // hence "-late" before "-rival". The switch to winner then finds the newcomer on and puts it
    // off too.
    Traced("newcomer", root, {.active = true, .exclusive = true});
  });
  winner->SetActive(true);
  EXPECT_THAT(Trace(), ElementsAre("-first", "-third", "+late", "late empty", "-late", "-rival",
                                   "-newcomer", "+winner", "winner empty"));
  EXPECT_TRUE(bystander->IsActive());
}

TEST_F(AgentStateTest, AStateWhoseHandlerThrewOnItsWayOffIsNotUpdatedAgain) {
  const auto state = Traced("state", root, {.active = true});
  root.Update();
  // The exception passes out of SetActive, yet the state must no longer be updated, even though it
  // was in the update before.
  state->OnDeactivate.Add([] { Fail("broken"); });
  EXPECT_ANY_THROW(state->SetActive(false));
  // Drops what has been written so far, so that an entry can come only from the update that
  // follows.
  Trace();
  root.Update();
  EXPECT_THAT(Trace(), ElementsAre());
}

TEST_F(AgentStateTest, RefusesMisuse) {
  // Without a parent there are no rivals to exclude. The state is reported and stays off, although
  // it was asked to be active.
  const auto orphan = AgentState::Create("Orphan", nullptr, {.active = true, .exclusive = true});
  EXPECT_FALSE(orphan->IsActive());
  EXPECT_THAT(TakeErrors(), ElementsAre("exclusive && !parent Orphan"));

  // Adding a state to the tree while UpdateEmpties goes through it ends in an exception.
  AgentState::Create("Child", root, {.active = true})->OnEmpty.Add([&] {
    AgentState::Create("Intruder", root);
  });
  EXPECT_ANY_THROW(root.UpdateEmpties());
  EXPECT_THROW(Shared<AgentState>()->SetActive(true), EmptyRefError);
}

TEST_F(AgentStateTest, TimesItsLastChangeOnBothClocks) {
  const auto state = AgentState::Create("State", root);
  Time::SetScale(0.5f);
  RunFrames(3, 0.1f);
  // Only the two frames after the switch count: 0.2 seconds unscaled and, at half speed, 0.1
  // scaled. While the state is on, its time since deactivation reads 0.
  state->SetActive(true);
  RunFrames(2, 0.1f);
  EXPECT_NEAR(state->TimeSinceActivation(), 0.1f, 1e-5);
  EXPECT_NEAR(state->UnscaledTimeSinceActivation(), 0.2f, 1e-5);
  EXPECT_EQ(state->TimeSinceDeactivation(), 0);
}

}  // namespace
}  // namespace skerwind
