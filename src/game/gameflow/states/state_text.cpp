/*
 * Rebuilds the whole text on each call, with the active states in stack order.
 */
#include "game/gameflow/states/state_text.h"

#include "engine/canvas/text/text.h"

namespace skerwind {
namespace {

constexpr int kMostDashes = 100;

int DepthOf(const State& state) {
  int depth = 0;
  for (Ref<Transform> above = state.transform->Parent(); above; above = above->Parent()) ++depth;
  return depth;
}

}  // namespace

DECLARE(StateText) { FIELDS(stateText); }

void StateText::OnAllStateChange(Stack& stack) {
  std::string text;
  for (const Ref<State>& state : stack.States()) {
    if (!state || !state->IsActive()) continue;
    if (state != stack.States().front()) text += '\n';
    // A state with no parent still gets one dash, and one 150 levels deep gets 100.
    text.append(Clamp(DepthOf(*state), 1, kMostDashes), '-').append(state->Name());
  }
  stateText->SetText(std::move(text));
}

}  // namespace skerwind
