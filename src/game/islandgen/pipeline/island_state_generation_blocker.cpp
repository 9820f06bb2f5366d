/*
 * Turns a level's state events into blockers on the island generator. OnAwake subscribes to the
 * state tree, and the handlers then add or remove this component in the generator's two blocker
 * arguments, the first for the root state and the second for the spawning phase.
 */
#include "game/islandgen/pipeline/island_state_generation_blocker.h"

#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/islandgen/pipeline/island_generator.h"

namespace skerwind {

DECLARE(IslandStateGenerationBlocker) {}

void IslandStateGenerationBlocker::OnAwake(Ref<IslandGameplayManager> manager) {
  // A repeated awake would otherwise leave each handler subscribed twice, or still tied to the old
  // tree.
  Unsubscribe();
  states = manager ? manager->states : Ref<IslandStateTree>();
  if (!states) return;
  if (states->root) {
    states->root->OnActivate.Add(this, &Self::OnRootOn);
    states->root->OnDeactivate.Add(this, &Self::OnRootOff);
  }
  if (states->Spawning) states->Spawning->OnActivate.Add(this, &Self::OnSpawning);
  if (states->Selectable) states->Selectable->OnDeactivate.Add(this, &Self::OnSelectableOff);
}

void IslandStateGenerationBlocker::OnDestroy() {
  Unsubscribe();
  // With the subscriptions gone no later event can lift the blockers, so both are lifted here.
  IslandGenerator::RemoveBlocker(this, this);
}

void IslandStateGenerationBlocker::Unsubscribe() {
  if (!states) return;
  for (const Ref<State>& state : {states->root, states->Spawning, states->Selectable}) {
    if (!state) continue;
    state->OnActivate.RemoveAllOf(this);
    state->OnDeactivate.RemoveAllOf(this);
  }
  states = {};
}

void IslandStateGenerationBlocker::OnRootOn() { IslandGenerator::AddBlocker(this, nullptr); }

// Lifts the second blocker as well, in case the level ends before Selectable is left.
void IslandStateGenerationBlocker::OnRootOff() { IslandGenerator::RemoveBlocker(this, this); }

void IslandStateGenerationBlocker::OnSpawning() { IslandGenerator::AddBlocker(nullptr, this); }

void IslandStateGenerationBlocker::OnSelectableOff() {
  IslandGenerator::RemoveBlocker(nullptr, this);
}

}  // namespace skerwind
