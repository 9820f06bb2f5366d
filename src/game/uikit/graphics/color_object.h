#pragma once

#include <vector>

#include "engine/core/asset.h"
#include "game/prelude.h"

namespace skerwind {

/// One palette colour kept in a shared asset, so that every graphic styled by it changes at once.
class ColorObject : public Asset {
 public:
  REFLECT(ColorObject, Asset);

  Color color() const { return _color; }
  /// What stands for it in a preview.
  std::vector<Color> GetIconColors() const { return {_color}; }

 private:
  Color _color = kWhite;
};

}  // namespace skerwind
