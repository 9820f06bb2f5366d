#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/input/control_map.h"

namespace engine {

class Node;

inline constexpr int kNoAction = -1;

/// Something that the player can do, whatever it is bound to. Its id is its place in the scheme.
struct InputAction {
  std::string name;
  bool isAxis = false;
  float sensitivity = 1;
};

/// The game's actions and its default control maps, from content/input/controls.yaml.
class ControlScheme {
 public:
  /// Empty when content has no such file.
  static const ControlScheme& Current();

  ControlScheme() = default;
  explicit ControlScheme(const Node& root);

  /// `kNoAction` for an unknown name.
  int ActionId(std::string_view name) const;
  /// These two throw for an unknown name.
  int CategoryId(const std::string& name) const { return categories.at(name); }
  int LayoutId(const std::string& name) const { return layouts.at(name); }

  /// What identifies a kind of pad; all zeros for one that is not known.
  std::string HardwareGuid(PadModel model) const;

  std::vector<InputAction> actions;
  std::vector<ControlMap> defaultMaps;

 private:
  void ReadActions(const Node& root);
  ControlMap ReadMap(const Node& node) const;
  int ReadAction(const Node& name) const;

  std::map<std::string, int> categories;
  std::map<std::string, int> layouts;
  std::map<PadModel, std::string> hardwareGuids;
};

}  // namespace engine
