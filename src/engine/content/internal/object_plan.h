#pragma once

#include <string>
#include <vector>

#include "engine/content/node.h"
#include "engine/core/class.h"

namespace engine {

/// An object as content describes it, with all that it extends worked in.
struct ObjectPlan {
  struct ComponentPlan {
    void AddFields(const Node& fields);

    std::string key;
    const Class* componentClass = nullptr;
    /// Read in order. Maps merge into one; a class's short form, such as `rect: Fill`, cannot.
    std::vector<Node> layers;
  };

  /// Works in what an object's map says.
  void Apply(const Node& node);

  std::string name = "Object";
  bool active = true;
  int layer = 0;
  ComponentPlan transform;
  std::vector<ComponentPlan> components;
  std::vector<ObjectPlan> children;
  /// The templates' documents in which "/" means this object.
  std::vector<const Node::Document*> rootOf;

 private:
  void ApplyKey(const Node::Entry& entry);
  void ApplyComponent(const Node& key, const Node& fields);
  void ApplyChildren(const Node& list);
};

}  // namespace engine
