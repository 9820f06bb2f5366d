#pragma once

#include <vector>

#include "engine/core/asset.h"
#include "game/prelude.h"
#include "game/render/canvas/color_icon_preview.h"

namespace skerwind {

/// One palette colour kept in a shared asset, so that every graphic styled by it changes at once.
class ColorObject : public Asset, public ColorIconPreview::IIconColors {
 public:
  REFLECT(ColorObject, Asset);

  Color color() const { return _color; }
  /// What stands for it in a preview.
  std::vector<Color> CetIconColors() const override { return {_color}; }

 private:
  Color _color = kWhite;
};

}  // namespace skerwind
