/*
 * Gathers the states and change listeners below it once at creation, switches on the first states
 * at start, and passes each finished change on to the listeners.
 */
#include "game/gameflow/states/stack.h"

namespace skerwind {

DECLARE(Stack) {
  FIELDS(startState, stateMeta, stateHome, stateCampaign, stateDebug, stateNormal, stateLoading,
         stateLevel);
}

void Stack::OnCreate() {
  Singleton::OnCreate();
  // Inactive objects count too, since most states may start switched off.
  iAllStateChanges = GetComponentsInChildren<IAllStateChange>(Inactive::Include);
  states = GetComponentsInChildren<State>(Inactive::Include);
}

void Stack::OnStart() {
  stateNormal->SetActive(true);
  startState->SetActive(true);
}

void Stack::BroadcastAllStateChange() {
  for (const Ref<IAllStateChange>& listener : iAllStateChanges) {
    if (listener) listener->OnAllStateChange(*this);
  }
}

}  // namespace skerwind
