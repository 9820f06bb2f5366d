/*
 * Keeps a tree of on/off flags consistent. `Link` records each state's neighbours at set-up,
 * `Cascade` follows those links recursively and raises the events, and `SetActive` tells the
 * `Stack` once after the outermost cascade.
 */
#include "game/gameflow/states/state.h"

#include <fmt/ranges.h>

#include "game/gameflow/states/stack.h"

namespace skerwind {
namespace {

std::vector<Ref<State>> StatesOnChildrenOf(const Transform& parent) {
  std::vector<Ref<State>> states;
  for (const Ref<Transform>& child : parent.Children()) {
    for (const Ref<State>& state : child->GetComponents<State>()) states.push_back(state);
  }
  return states;
}

}  // namespace

DECLARE(State) {
  FIELDS(exclusive, onActivate, onDeactivate);
  OPERATIONS(SetActive, SetActiveTrue, SetActiveFalse, Toggle, Reboot);
}

bool State::Rule::Holds() const {
  // With no states listed nothing is active, so `Needs` fails and `CantHave` holds.
  const bool anyActive =
      std::ranges::any_of(states, [](Ref<State> state) { return state && state->IsActive(); });
  if (type == Type::Needs) return anyActive;
  return type != Type::CantHave || !anyActive;
}

std::string State::Rule::Text() const {
  std::vector<std::string> names;
  for (const Ref<State>& state : states) {
    if (state) names.push_back(state->Name());
  }
  return fmt::format("{} {}", EnumName(type), fmt::join(names, " OR "));
}

bool State::GetCompliance(const std::vector<Rule>& rules) {
  return std::ranges::all_of(rules, &Rule::Holds);
}

void State::OnGameAwake() {
  for (const Ref<State>& state : GetComponentsInChildren<State>(Inactive::Include)) state->Link();
}

void State::Link() {
  children = StatesOnChildrenOf(*transform);
  const Ref<Transform> above = transform->Parent();
  if (!above) return;
  parent = above->GetComponent<State>();
  siblings = StatesOnChildrenOf(*above);
  // The parent's children include this state; left in the list, an exclusive state would switch
  // itself off while coming on.
  std::erase(siblings, this);
}

void State::SetActive(bool active) {
  if (!Cascade(active)) return;
  if (const Ref<Stack> stack = Stack::Instance()) stack->BroadcastAllStateChange();
}

void State::Reboot() {
  SetActive(false);
  SetActive(true);
}

bool State::Cascade(bool active) {
  // A state already as wanted ends the recursion here, raises no event and, from `SetActive`,
  // causes no broadcast.
  if (active == IsActive()) return false;
  sceneObject->SetActive(active);
  const auto switchOff = [](std::vector<Ref<State>> states) {
    for (const Ref<State>& state : states) {
      if (state) state->Cascade(false);
    }
  };
  if (active) {
    if (exclusive) switchOff(siblings);
    // Ancestors finish before this state's own events: switching on C below B below A raises A's
    // events, then B's, then C's. Going off, the children's events come first.
    if (parent) parent->Cascade(true);
    OnActivate();
    onActivate();
    OnUpdate();
  } else {
    switchOff(children);
    OnDeactivate();
    onDeactivate();
  }
  OnChange(active);
  return true;
}

}  // namespace skerwind
