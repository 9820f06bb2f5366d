#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/control_map.h"

namespace engine {

/// The control maps that the player has now: those of the keyboard, the mouse and each pad held.
/// Restoring and loading change a map in place, so a `BindingRef` into it stays good.
class PlayerMaps {
 public:
  using List = std::vector<std::shared_ptr<ControlMap>>;

  const List& All() const { return maps; }
  List Of(ControllerType type) const;
  List Of(ControllerType type, int controllerId) const;

  /// Also holds for the pads that the player takes up later.
  void SetEnabled(bool enabled, ControllerType type, int categoryId, int layoutId);

  /// Restores the bindings; which maps are enabled stays as it is.
  void LoadDefaults(ControllerType type);

  /// Replaces the bindings of the map of the same category and layout. False, changing nothing,
  /// for a damaged text or one that fits no map which players may change.
  bool LoadXml(ControllerType type, int controllerId, std::string_view xml);

  /// The other bindings, in enabled maps of the same controller, that read the same element.
  /// `binding` is in `map`, or is meant to replace the one there that has its id.
  std::vector<BindingRef> Conflicts(const ControlMap& map, const ControlBinding& binding) const;

 private:
  friend class InputPlayer;

  explicit PlayerMaps(std::vector<ControlMap> defaults) : defaults(std::move(defaults)) {}
  void AddController(ControllerType type, int controllerId);
  void RemoveController(ControllerType type, int controllerId);

  std::vector<ControlMap> defaults;
  List maps;
};

}  // namespace engine
