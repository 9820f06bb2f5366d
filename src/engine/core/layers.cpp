/*
 * Holds the layer names in one list, where a name's index is its layer number, and looks them up
 * both ways.
 */
#include "engine/core/layers.h"

#include <algorithm>

namespace engine::Layers {
namespace {

std::vector<std::string>& Names() {
  static std::vector<std::string> names{"Default"};
  return names;
}

}  // namespace

void SetNames(std::vector<std::string> names) { Names() = std::move(names); }

int Index(std::string_view name) {
  const auto found = std::ranges::find(Names(), name);
  return found == Names().end() ? -1 : found - Names().begin();
}

std::string_view Name(int layer) {
  // The view points into the list, so it must not be kept across `SetNames`.
  return layer >= 0 && layer < std::ssize(Names()) ? std::string_view(Names()[layer]) : "";
}

}  // namespace engine::Layers
