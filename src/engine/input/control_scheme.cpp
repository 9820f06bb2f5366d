/*
 * Reads the game's actions and default control maps from content on the first call of `Current`
 * and keeps them until the content folder's reset callback drops them. References into the scheme
 * end with that reset, so they should be fetched again and not stored. Names in the file are
 * resolved to ids while it is read, so what a map refers to has to be read before the map.
 */
#include "engine/input/control_scheme.h"

#include "engine/content/content.h"
#include "engine/content/value_reader.h"

namespace engine {
namespace {

std::optional<ControlScheme> current;

const RegisterContentFolder kFolder(
    "input", [] { current.reset(); },
    [](std::vector<std::string>& errors) {
      // Loading the scheme is itself the check: a `ContentError` on the way becomes an entry in
      // the list.
      try {
        ControlScheme::Current();
      } catch (const ContentError& error) {
        errors.push_back(error.what());
      }
    });

int ReadId(const Node* name, const std::map<std::string, int>& ids) {
  // A map that names no category or layout gets 0, while a name that is not in the table is an
  // error.
  if (!name) return 0;
  const auto found = ids.find(name->Text());
  if (found == ids.end()) name->Fail(fmt::format("unknown name '{}'", name->Text()));
  return found->second;
}

/// "-A" pushes its action the negative way, and "LeftX+" reads only that half of an axis.
ControlBinding ReadBinding(const Node& node, ControllerType controller, int action) {
  // "-LeftX+" gives the element "LeftX", its positive half and the negative pole, so a reading of
  // 0.5 adds -0.5 to the action.
  ControlBinding binding{.action = action};
  std::string_view name = node.Text();
  if (name.starts_with('-')) {
    binding.pole = Pole::Negative;
    name.remove_prefix(1);
  }
  if (name.ends_with('+') || name.ends_with('-')) {
    binding.range = name.back() == '+' ? AxisRange::Positive : AxisRange::Negative;
    name.remove_suffix(1);
  }
  const std::optional<int> element = ElementFromName(controller, name);
  if (!element) node.Fail(fmt::format("this controller has no '{}'", name));
  binding.element = *element;
  return binding;
}

}  // namespace

const ControlScheme& ControlScheme::Current() {
  if (!current) {
    const std::filesystem::path file = Content::Locate("input/controls.yaml");
    // The scheme is built in full before it is assigned, so after a throw `current` is still empty
    // and the next call tries again.
    current = file.empty() ? ControlScheme() : ControlScheme(Node::ParseOne(file));
  }
  return *current;
}

ControlScheme::ControlScheme(const Node& root) {
  root.AllowKeys({"axes", "buttons", "sensitivity", "categories", "layouts", "padModels", "maps"});
  ValueReader reader;
  reader.Read(root.At("categories"), categories);
  reader.Read(root.At("layouts"), layouts);
  reader.Read(root.At("padModels"), hardwareGuids);
  ReadActions(root);
  // Comes last, since `ReadMap` looks up the categories, layouts and actions read above.
  for (const Node& map : root.At("maps").Items()) defaultMaps.push_back(ReadMap(map));
}

int ControlScheme::ActionId(std::string_view name) const {
  const auto found = std::ranges::find(actions, name, &InputAction::name);
  // The id is the position in the list; of two actions with one name, the first is found.
  return found == actions.end() ? kNoAction : found - actions.begin();
}

std::string ControlScheme::HardwareGuid(PadModel model) const {
  const auto found = hardwareGuids.find(model);
  return found == hardwareGuids.end() ? "00000000-0000-0000-0000-000000000000" : found->second;
}

void ControlScheme::ReadActions(const Node& root) {
  // Axes are numbered before buttons: after two axes, the first button has id 2. Sensitivities
  // follow both lists because they look their actions up by name.
  for (const Node& name : root.At("axes").Items()) actions.push_back({name.Text(), true});
  for (const Node& name : root.At("buttons").Items()) actions.push_back({name.Text(), false});
  for (const auto& [name, value] : root.At("sensitivity").Entries()) {
    actions[ReadAction(name)].sensitivity = value.Float();
  }
}

int ControlScheme::ReadAction(const Node& name) const {
  const int action = ActionId(name.Text());
  // Stops here because `kNoAction` is -1, which callers would otherwise use as an index or store
  // in a binding.
  if (action == kNoAction) name.Fail(fmt::format("unknown action '{}'", name.Text()));
  return action;
}

ControlMap ControlScheme::ReadMap(const Node& node) const {
  node.AllowKeys({"controller", "category", "layout", "enabled", "remappable", "bind"});
  ControlMap map{.controllerType = ValueReader().Read<ControllerType>(node.At("controller")),
                 .categoryId = ReadId(node.Find("category"), categories),
                 .layoutId = ReadId(node.Find("layout"), layouts)};
  if (const Node* enabled = node.Find("enabled")) map.enabled = enabled->Bool();
  if (const Node* remappable = node.Find("remappable")) map.userAssignable = remappable->Bool();
  for (const auto& [action, elements] : node.At("bind").Entries()) {
    for (const Node& element : elements.Items()) {
      // These bindings come with id 0, so they are added and numbered from 1 in the order of the
      // file. An action may have several.
      map.ReplaceOrCreate(ReadBinding(element, map.controllerType, ReadAction(action)));
    }
  }
  return map;
}

}  // namespace engine
