/*
 * Subscribes one handler to the states named in the rules and reports when their combined answer
 * flips.
 */
#include "game/gameflow/states/state_listener.h"

namespace skerwind {

DECLARE(StateListener) { FIELDS(rules); }
DECLARE(StateChangeEvent) { FIELDS(OnActivate, OnDeactivate); }

void StateListener::OnGameAwake() {
  for (const State::Rule& rule : rules) {
    for (const Ref<State>& state : rule.states) {
      if (state) {
        state->OnChange.Add(this, &StateListener::OnOneStateChange);
      } else {
        Log::Error("State Not found {}", Name());
      }
    }
  }
  OnOneStateChange();
}

void StateListener::OnOneStateChange() {
  const bool compliant = State::GetCompliance(rules);
  // The first check gets past this even when it matches the initial true, so derived classes learn
  // their starting answer.
  if (!first && compliant == active) return;
  active = compliant;
  OnActiveChange(compliant);
  first = false;
}

}  // namespace skerwind
