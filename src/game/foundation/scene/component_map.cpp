/*
 * Builds copies of the source templates and equips each part by the words in its name.
 * `GetMappedCopy` clones the sources under a new root, walks that tree and hands its parts to
 * `Equip`, which looks each word up in `SourceDict`. The dictionary is read from the children on
 * first use and then kept, so children added or renamed later go unseen.
 */
#include "game/foundation/scene/component_map.h"

#include "game/foundation/records/enumeration.h"
#include "game/foundation/scene/name_words.h"
#include "game/foundation/scene/scene_object_extensions.h"

namespace skerwind {

DECLARE(ComponentMap) { FIELDS(sources); }

const ComponentMap::Dictionary& ComponentMap::SourceDict() {
  if (sourceDict) return *sourceDict;
  // Filled locally first, so a duplicate name throws before anything is cached.
  Dictionary built;
  for (const Ref<Transform>& child : transform->Children()) {
    std::vector<Ref<Component>> components = child->GetComponents<Component>();
    std::erase(components, child);
    if (!built.emplace(child->Name(), std::move(components)).second) {
      Fail("the component map '{}' has two children named '{}'", Name(), child->Name());
    }
  }
  return sourceDict.emplace(std::move(built));
}

Ref<SceneObject> ComponentMap::GetMappedCopy(Ref<Transform> parent) {
  const Ref<SceneObject> root = SceneObject::Create("Mapped", parent);
  for (const Ref<SceneObject>& source : sources) {
    if (source) Instantiate(source, root->transform);
  }
  const auto children = [](Ref<Transform> part) { return part->Children(); };
  for (const Ref<Transform>& part : Enumeration::Traverse(root->transform, children)) {
    Equip(part->sceneObject);
  }
  return root;
}

void ComponentMap::Equip(Ref<SceneObject> part) {
  // A part named "Helm Red" gets the components of "Helm", then those of "Red"; a word that occurs
  // twice adds its components twice.
  for (const std::string& word : SplitAtSpaces(part->Name())) {
    const auto entry = SourceDict().find(word);
    if (entry == SourceDict().end()) continue;
    for (const Ref<Component>& original : entry->second) CloneTo(original, part);
  }
}

Ref<Component> ComponentMap::CopyOnto(Component& source, SceneObject& destination) {
  for (Component* existing : destination.Components()) {
    // A component of a derived class matches too, and the first match is the one overwritten.
    if (existing->GetClass().IsA(source.GetClass()))
      return CloneTo<Component>(source, Ref(existing));
  }
  return CloneTo<Component>(source, Ref(&destination));
}

}  // namespace skerwind
