#pragma once

#include <string>

#include "engine/math/ordered_map.h"

namespace engine {

class Node;

/// The texts of one language, in the order in which they were written.
struct TermTable {
  /// Adds the terms of a document. Nested maps join their keys with '/'. A term that is there
  /// already throws a `ContentError`.
  void Add(const Node& map, const std::string& prefix = {});

  /// Null when there is no such term.
  const std::string* Find(std::string_view term) const;

  OrderedMap<std::string, std::string> texts;
};

}  // namespace engine
