#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Copies templates and equips their parts by name. Each of its own children stands for a word,
/// and a part with that word in its name gets copies of that child's components.
class ComponentMap : public Component {
 public:
  REFLECT(ComponentMap, Component);

  using Dictionary = std::map<std::string, std::vector<Ref<Component>>>;

  /// Read from the children once. Throws when two of them have one name.
  const Dictionary& SourceDict();

  /// A new object "Mapped", under `parent` if there is one, with an equipped copy of each source.
  Ref<SceneObject> GetMappedCopy(Ref<Transform> parent = {});

  /// Overwrites the destination's component of the source's class, adding one if need be.
  template <class T>
  static Ref<T> CopyComponent(Ref<T> source, Ref<SceneObject> destination) {
    return CopyOnto(*source, *destination).template As<T>();
  }

  std::vector<Ref<SceneObject>> sources;

 private:
  static Ref<Component> CopyOnto(Component& source, SceneObject& destination);

  void Equip(Ref<SceneObject> part);

  std::optional<Dictionary> sourceDict;
};

}  // namespace skerwind
