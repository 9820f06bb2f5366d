/*
 * Edits parsed node trees before anything is made from them: merges one map into another, drops
 * keys, and turns a node's text into a class that can be created.
 */
#include "engine/content/internal/node_edits.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

void Overlay(Node& base, const Node& changes) {
  // A map that has a "class" key replaces the old value whole, so the fields of the former class
  // do not linger under the new one.
  if (!base.IsMap() || !changes.IsMap() || changes.Find("class")) {
    base = changes;
    return;
  }
  for (const Node::Entry& change : changes.entries) {
    // A changed key moves to the end, so that it also wins over the base's shorthands.
    Node value;
    const auto old = std::ranges::find(base.entries, change.Name(), &Node::Entry::Name);
    if (old != base.entries.end()) {
      value = std::move(old->value);
      base.entries.erase(old);
    }
    // For a key that is new to the base, `value` is still a null node, so the call simply copies
    // the change in.
    Overlay(value, change.value);
    base.entries.push_back({change.key, std::move(value)});
  }
}

Node Without(Node map, std::initializer_list<std::string_view> keys) {
  std::erase_if(map.entries, [&](const Node::Entry& entry) {
    return std::ranges::find(keys, entry.Name()) != keys.end();
  });
  return map;
}

const Class& ReadClass(const Node& node, const Class& base) {
  // "Collider#2" is an object's second collider.
  const std::string name = node.Text().substr(0, node.text.find('#'));
  const Class* found = nullptr;
  try {
    found = Class::Find(name, base);
  } catch (const std::runtime_error& clash) {
    // Failing through the node ties the clash to the place in the content that names the class.
    node.Fail(clash.what());
  }
  if (!found) node.Fail(fmt::format("unknown {} class '{}'", base.name, name));
  if (!found->createObject && !found->createRecord) node.Fail(fmt::format("{} is abstract", name));
  return *found;
}

}  // namespace engine
