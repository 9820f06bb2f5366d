/*
 * Turns a solved domain into the references that a level's record keeps. The shared check comes
 * first, and only for a sure yes is the subclass asked for its payload. At game awake the two
 * object assigners register their objects, whatever the domains say.
 */
#include "game/campaigngen/assignment/level_assigners.h"

#include "game/campaign/level_state_object_references.h"
#include "game/campaigngen/arc_consistency/domain.h"

namespace skerwind {

DECLARE(LevelAssigner) { FIELDS(key); }
DECLARE(LevelObjectAssigner) {
  FIELDS(objectReference);
  OPERATIONS(NameObjectAfterReference, SetReferenceToSelf);
}
DECLARE(LevelObjectsAssigner) { FIELDS(objectReferences); }
DECLARE(LevelStringAssigner) {
  FIELDS(toAssign);
  OPERATIONS(SetNameToString, SetStringToName);
}

std::vector<LevelObjectReference> LevelAssigner::MaybeAssign() {
  const Ref<ArcConsistency::DomainBool> domain = GetComponent<ArcConsistency::DomainBool>();
  if (!domain || !domain->DefinetlyTrue()) return {};
  return GetAssignments();
}

std::vector<LevelObjectReference> LevelObjectAssigner::GetAssignments() {
  // The reference must be set by the time its candidate can win, though set-up merely skips an
  // empty one.
  return {{key, *objectReference}};
}

void LevelObjectAssigner::OnGameAwake() {
  if (objectReference) LevelStateObjectReferences::AddToDict(objectReference);
}

void LevelObjectAssigner::NameObjectAfterReference() {
  if (objectReference) sceneObject->SetName(objectReference->Name());
}

void LevelObjectAssigner::SetReferenceToSelf() { objectReference = sceneObject; }

std::vector<LevelObjectReference> LevelObjectsAssigner::GetAssignments() {
  std::vector<LevelObjectReference> references;
  // One reference for each entry, all under the same key; an empty list gives none.
  for (const Ref<Object>& object : objectReferences) references.emplace_back(key, *object);
  return references;
}

void LevelObjectsAssigner::OnGameAwake() {
  for (const Ref<Object>& object : objectReferences) {
    if (object) LevelStateObjectReferences::AddToDict(object);
  }
}

}  // namespace skerwind
