#include "game/campaign/level_state_object_references.h"

#include "engine/core/world.h"
#include "engine/math/ordered_map.h"

namespace skerwind::LevelStateObjectReferences {
namespace {

OrderedMap<std::string, Ref<Object>> dict;

const RegisterSystem kForgetObjects(Phase::Reset, [] { dict.clear(); });

}  // namespace

void AddToDict(Ref<Object> object) { dict[object->Name()] = object; }

std::vector<Ref<Object>> GetRegisteredObjects() {
  std::vector<Ref<Object>> objects;
  for (const auto& [name, object] : dict) {
    if (object) objects.push_back(object);
  }
  return objects;
}

std::vector<Ref<Object>> GetReferencedObjects(const LevelState& level, std::optional<Key> key) {
  std::vector<Ref<Object>> objects;
  for (const LevelObjectReference& reference : level.objectReferences) {
    if (key && reference.key != *key) continue;
    const auto found = dict.find(reference.name);
    if (found != dict.end() && found->second) objects.push_back(found->second);
  }
  return objects;
}

std::vector<std::string> GetReferencedStrings(const LevelState& level, Key key) {
  std::vector<std::string> names;
  for (const LevelObjectReference& reference : level.objectReferences) {
    if (reference.key == key) names.push_back(reference.name);
  }
  return names;
}

std::string GetReferencedString(const LevelState& level, Key key) {
  const std::vector<std::string> names = GetReferencedStrings(level, key);
  return names.empty() ? "" : names.front();
}

}  // namespace skerwind::LevelStateObjectReferences
