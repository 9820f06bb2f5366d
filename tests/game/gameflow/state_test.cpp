#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state_listener.h"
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
DECLARE(Witness) { OPERATIONS(Note); }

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
  EXPECT_EQ(Trace(), "-Title -Meta heard -Overlay +Level horn +Battle all ");
  EXPECT_TRUE(states["Normal"]->IsActive());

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
  EXPECT_EQ(Trace(), "-Title -Meta all Meta +Meta all Meta ");
}

TEST_F(StateTest, AnEmptyRuleEntryIsReportedAndNeverActive) {
  const auto lost = Spawn("{name: Lost, components: {StateListener: {rules: [{states: [null]}]}}}");
  SetUpGame(lost);
  EXPECT_THAT(TakeErrors(), ElementsAre("State Not found Lost"));
  EXPECT_FALSE(lost->GetComponent<StateListener>()->IsActive());
}

}  // namespace
}  // namespace skerwind
