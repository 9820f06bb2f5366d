/*
 * Checks how switching a game state on or off spreads through a small scene built from text: which
 * siblings go off, in what order, and what follows on screen. A Witness on the root gathers the
 * notices as words in one trace, so order is tested by comparing strings. The fixture sets the
 * scene up and runs its first frames before it hooks the states' changes, so start-up leaves no
 * signed names.
 */
#include "engine/canvas/text/text.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state_listener.h"
#include "game/render/canvas/ui_visibility.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

struct Witness : Component, IAllStateChange {
  REFLECT(Witness, Component);

  void OnAllStateChange(Stack&) override { trace += "all "; }
  void Note(const std::string& what) { trace += what + " "; }

  std::string trace;
};
// Registers Note by name, so that the scene text can call it with a word, as {/.Note: horn} does.
DECLARE(Witness) { OPERATIONS(Note); }

struct Curtain : Component, IUIVisibility {
  REFLECT(Curtain, Component);

  bool IsVisible() const override { return false; }
  float Alpha() const override { return 0; }
  void SetVisible(bool visible, bool snap) override {
    last = fmt::format("{} {}", snap ? "snap" : "slide", visible ? "in" : "out");
  }

  std::string last;
};
DECLARE(Curtain) {}

// Meta and Level are exclusive siblings of Overlay; Normal stands outside Screens, so neither of
// them displaces it.
constexpr const char* kTree = R"(
components:
  Stack: {stateNormal: Normal, startState: Title}
  Witness:
children:
  - {name: Normal, active: false, components: {State: }}
  - name: Screens
    children:
      - name: Meta
        active: false
        components: {State: {exclusive: true}}
        children: [{name: Title, active: false, components: {State: }}]
      - {name: Overlay, active: false, components: {State: }}
      - name: Level
        active: false
        components: {State: {exclusive: true}}
        children: [{name: Battle, active: false, components: {State: {onActivate: {/.Note: horn}}}}]
  - {name: Readout, components: {Text: , StateText: {stateText: .}}}
  - {name: Banner, components: {StateDependent: {rules: [{states: [Level, Overlay]}]}}}
  - {name: Card, components: {Curtain: , StateDependent: {rules: [{states: [Level]}]}}}
  - name: Listener
    active: false
    components:
      StateChangeEvent:
        rules: [{type: Needs, states: [Level]}, {type: CantHave, states: [Overlay]}]
        OnActivate: {/.Note: heard}
        OnDeactivate: {/.Note: unheard}
)";

class StateTest : public test::EngineTest {
 protected:
  StateTest() {
    SetUpGame(root);
    RunFrames();
    for (const Ref<State>& state : Stack::Instance()->States()) {
      states[state->Name()] = state;
      state->OnChange.Add([=, this](bool on) { witness->Note((on ? "+" : "-") + state->Name()); });
    }
  }

  static void SetUpGame(Ref<SceneObject> object) {
    for (const auto& hook : object->GetComponentsInChildren<IGameSetup>(Inactive::Include)) {
      hook->OnGameAwake();
    }
  }

  // Empties the trace as it returns it, so each expectation sees only what came since the last.
  std::string Trace() { return std::exchange(witness->trace, {}); }

  Ref<SceneObject> root = Spawn(kTree);
  Ref<Witness> witness = root->GetComponent<Witness>();
  std::map<std::string, Ref<State>> states;
};

TEST_F(StateTest, AnExclusiveBranchDisplacesAllItsSiblingsAndBroadcastsOnce) {
  EXPECT_EQ(Trace(), "unheard all all ");
  states["Overlay"]->SetActive(true);
  EXPECT_EQ(Trace(), "+Overlay all ");

  states["Battle"]->SetActive(true);
  // Level comes on for Battle's sake. A child goes off before its parent and comes on after it,
  // and one broadcast closes the whole change.
  EXPECT_EQ(Trace(), "-Title -Meta heard -Overlay +Level horn +Battle all ");
  EXPECT_TRUE(states["Normal"]->IsActive());

  // Battle is on already, so this adds nothing to the trace; Overlay is not exclusive and comes on
  // beside Level.
  states["Battle"]->SetActive(true);
  states["Overlay"]->Toggle();
  EXPECT_EQ(Trace(), "unheard +Overlay all ");
}

TEST_F(StateTest, ARebootLeavesTheChildrenOffAndUpdatesRunOnlyWhileShown) {
  Trace();
  for (const char* name : {"Meta", "Title"}) {
    states[name]->OnUpdate.Add([=, this] { witness->Note(name); });
  }
  states["Meta"]->Reboot();
  RunFrames();
  // A bare name is an update. Title goes off with Meta, and neither comes back nor updates again.
  EXPECT_EQ(Trace(), "-Title -Meta all Meta +Meta all Meta ");
}

TEST_F(StateTest, DependentsAndTheReadoutFollow) {
  const Ref<SceneObject> banner = root->transform->Find("Banner")->sceneObject;
  const Ref<Curtain> card = root->GetComponentInChildren<Curtain>();
  EXPECT_FALSE(banner->IsActiveSelf());
  EXPECT_EQ(card->last, "snap out");

  states["Battle"]->SetActive(true);
  EXPECT_TRUE(banner->IsActiveSelf());
  EXPECT_EQ(card->last, "slide in");
  // One dash for each step below the root: Screens has no State, so it deepens Level and Battle
  // without a line of its own.
  EXPECT_EQ(root->GetComponentInChildren<Text>()->GetText(), "-Normal\n--Level\n---Battle");
  card->sceneObject->SetActive(false);
  EXPECT_EQ(card->last, "snap in");
}

TEST_F(StateTest, AnEmptyRuleEntryIsReportedAndNeverActive) {
  const auto lost = Spawn("{name: Lost, components: {StateListener: {rules: [{states: [null]}]}}}");
  SetUpGame(lost);
  EXPECT_THAT(TakeErrors(), ElementsAre("State Not found Lost"));
  EXPECT_FALSE(lost->GetComponent<StateListener>()->IsActive());
}

}  // namespace
}  // namespace skerwind
