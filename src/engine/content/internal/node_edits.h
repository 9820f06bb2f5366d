#pragma once

#include "engine/content/node.h"
#include "engine/core/class.h"

namespace engine {

/// Lays `changes` over `base`: maps merge key by key, and anything else is replaced.
void Overlay(Node& base, const Node& changes);

Node Without(Node map, std::initializer_list<std::string_view> keys);

/// The class that `node` names, which must be `base` or a subclass.
const Class& ReadClass(const Node& node, const Class& base);

}  // namespace engine
