/*
 * Works an object's description into a plan that the maker of objects can follow without knowing
 * about inheritance. Apply first takes over the plan of the extended template, then sends each key
 * to the transform, the components or the children, and puts things in order last. Children are
 * plans themselves, so they go through Apply again. Field values stay unread nodes, kept in layers
 * for later reading.
 */
#include "engine/content/internal/object_plan.h"

#include <algorithm>
#include <map>

#include "engine/content/content.h"
#include "engine/content/internal/catalog.h"
#include "engine/content/internal/node_edits.h"
#include "engine/content/internal/short_forms.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

std::map<std::string_view, std::string_view>& ComponentsByKey() {
  static std::map<std::string_view, std::string_view> components;
  return components;
}

/// Sorts the listed ones among the places that they hold, and leaves the others where they are.
template <class Item>
void Reorder(std::vector<Item>& items, const Node& order, std::string Item::* name) {
  std::vector<size_t> places;
  std::vector<Item> sorted;
  for (const Node& wanted : order.Items()) {
    const size_t place = std::ranges::find(items, wanted.Text(), name) - items.begin();
    if (place == items.size() || std::ranges::count(places, place) > 0) {
      wanted.Fail(fmt::format("there is no '{}' to put in order", wanted.text));
    }
    places.push_back(place);
    sorted.push_back(items[place]);
  }
  // With the items A, B, C, D and the order D, B, the places are 3 and 1. Sorted, they become 1
  // and 3, which take D and B in turn: A, D, C, B.
  std::ranges::sort(places);
  for (size_t i = 0; i < places.size(); ++i) items[places[i]] = std::move(sorted[i]);
}

}  // namespace

RegisterObjectKey::RegisterObjectKey(std::string_view key, std::string_view componentClass) {
  ComponentsByKey().emplace(key, componentClass);
}

void ObjectPlan::Apply(const Node& node) {
  // This replaces the whole plan, so it has to come before the object's own keys, which then
  // change what was inherited.
  if (const Node* base = node.Find("extends")) *this = Catalog::Get().PlanOfTemplate(*base);
  if (!transform.componentClass) transform.componentClass = &ClassOf<Transform>();
  for (const Node::Entry& entry : node.Entries()) ApplyKey(entry);
  if (const Node* order = node.Find("componentOrder")) {
    Reorder(components, *order, &ComponentPlan::key);
  }
  if (const Node* order = node.Find("childOrder")) Reorder(children, *order, &ObjectPlan::name);
}

void ObjectPlan::ApplyKey(const Node::Entry& entry) {
  const std::string& key = entry.Name();
  if (key == "name") {
    name = entry.value.Text();
  } else if (key == "active") {
    active = entry.value.Bool();
  } else if (key == "layer") {
    layer = ReadLayer(entry.value);
  } else if (key == "position" || key == "rotation" || key == "scale") {
    // The entry is wrapped in a map of one key, so that it merges with the transform's other
    // fields as if written under its component.
    transform.AddFields(Node{Node::Kind::Map, {}, {}, {entry}, entry.key.document, entry.key.line});
  } else if (key == "components") {
    for (const auto& [component, fields] : entry.value.Entries()) ApplyComponent(component, fields);
  } else if (key == "children") {
    ApplyChildren(entry.value);
  } else if (ComponentsByKey().contains(key)) {
    // The copy keeps the key's document and line for error messages. Only the text becomes the
    // class name, so the short key and that name under "components" reach the same plan.
    Node className = entry.key;
    className.text = ComponentsByKey().at(key);
    ApplyComponent(className, entry.value);
  } else if (key != "extends" && key != "componentOrder" && key != "childOrder") {
    entry.key.Fail(fmt::format("an object has no key '{}'", key));
  }
}

void ObjectPlan::ApplyComponent(const Node& key, const Node& fields) {
  const Class& componentClass = ReadClass(key, ClassOf<Component>());
  // The whole key is compared, with any "#2", so "Collider" and "Collider#2" stay two components.
  const auto inherited = std::ranges::find(components, key.text, &ComponentPlan::key);
  if (fields.text == "remove") {
    if (inherited == components.end()) key.Fail(fmt::format("there is no {} to remove", key.text));
    components.erase(inherited);
    return;
  }

  // The object's transform is swapped only if it is not already of the needed class or a subclass.
  // Fields gathered for it so far are kept.
  if (const auto needed = componentClass.neededTransform) {
    if (!transform.componentClass->IsA(needed())) transform.componentClass = &needed();
  }
  ComponentPlan& plan = componentClass.IsA(ClassOf<Transform>()) ? transform
                        : inherited != components.end()          ? *inherited
                                                                 : components.emplace_back();
  plan.key = key.text;
  // The class can only become more derived: naming a base class again adds fields without undoing
  // a subclass chosen earlier.
  if (!plan.componentClass || componentClass.IsA(*plan.componentClass)) {
    plan.componentClass = &componentClass;
  }
  plan.AddFields(fields);
}

void ObjectPlan::ComponentPlan::AddFields(const Node& fields) {
  // Only the last layer is ever merged into, which keeps the reading order. The text `Fill`
  // followed by a map gives two layers, and a further map joins the second. A null adds nothing to
  // layers already there.
  if (layers.empty()) {
    layers.push_back(fields);
  } else if (fields.IsMap() && layers.back().IsMap()) {
    Overlay(layers.back(), fields);
  } else if (layers.back().IsNull()) {
    layers.back() = fields;
  } else if (!fields.IsNull()) {
    layers.push_back(fields);
  }
}

void ObjectPlan::ApplyChildren(const Node& list) {
  // Only the children present before this list are searched, so two new children of the same name
  // in one list become two objects. New ones are appended behind this boundary.
  size_t inheritedCount = children.size();
  for (const Node& child : list.Items()) {
    const Node* removed = child.Find("remove");
    const Node* childName = removed ? removed : child.Find("name");
    // Taken anew for each child, since adding or erasing one invalidates iterators into the
    // vector.
    const auto inheritedEnd = children.begin() + inheritedCount;
    const auto inherited = childName ? std::ranges::find(children.begin(), inheritedEnd,
                                                         childName->Text(), &ObjectPlan::name)
                                     : inheritedEnd;
    if (!removed) {
      (inherited == inheritedEnd ? children.emplace_back() : *inherited).Apply(child);
      continue;
    }
    child.AllowKeys({"remove"});
    if (inherited == inheritedEnd)
      removed->Fail(fmt::format("there is no '{}' to remove", removed->text));
    children.erase(inherited);
    --inheritedCount;
  }
}

}  // namespace engine
