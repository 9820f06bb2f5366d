#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/campaign/level_state.h"

/// Turns the names that a `LevelState` holds back into raider kinds, forests, styles and so on.
/// Saves hold these names, so they must be unique and never change. A name that is unknown, or
/// whose object is gone, is passed over.
namespace skerwind::LevelStateObjectReferences {

using Key = LevelObjectReference::Key;

/// Replaces what was registered under the same name.
void AddToDict(Ref<Object> object);

/// All that is registered, in the order in which the names were first used.
std::vector<Ref<Object>> GetRegisteredObjects();

/// What the level refers to, in its order; with a key, only the references that have it.
std::vector<Ref<Object>> GetReferencedObjects(const LevelState& level, std::optional<Key> key = {});

std::vector<std::string> GetReferencedStrings(const LevelState& level, Key key);
/// The first of those, or an empty string.
std::string GetReferencedString(const LevelState& level, Key key);

/// Appends each of `objects` that is a `T`, or that is a scene object with one.
template <class T>
void AppendMatches(const std::vector<Ref<Object>>& objects, std::vector<Ref<T>>& list) {
  for (const Ref<Object>& object : objects) {
    Ref<T> match = object.As<T>();
    if (!match && object.As<SceneObject>()) match = object.As<SceneObject>()->GetComponent<T>();
    if (match) list.push_back(match);
  }
}

/// Everything registered that is itself a `T`.
template <class T>
std::vector<Ref<T>> GetReferencedObjects() {
  std::vector<Ref<T>> list;
  for (const Ref<Object>& object : GetRegisteredObjects()) {
    if (const Ref<T> match = object.As<T>()) list.push_back(match);
  }
  return list;
}

/// Appends to `list`.
template <class T>
void GetReferencedObjects(const LevelState& level, std::vector<Ref<T>>& list) {
  AppendMatches(GetReferencedObjects(level), list);
}

/// Replaces what `list` holds.
template <class T>
void GetReferencedObjects(const LevelState& level, Key key, std::vector<Ref<T>>& list) {
  list.clear();
  AppendMatches(GetReferencedObjects(level, key), list);
}

}  // namespace skerwind::LevelStateObjectReferences
