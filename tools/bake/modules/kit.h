#pragma once

#include <vector>

#include "shape.h"

namespace bake {

/// Every piece of the island kit, in the order the catalogue takes them. Their names are what the
/// kit's sets list.
std::vector<Shape> MakeKit();

}  // namespace bake
