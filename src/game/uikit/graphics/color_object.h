#pragma once

#include <vector>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "game/prelude.h"

namespace skerwind {

/// How an asset stands in an icon preview.
struct ColorIconPreview {
  class IIconColors {
   public:
    virtual std::vector<Color> CetIconColors() const = 0;

   protected:
    ~IIconColors() = default;
  };
};

/// One colour that several styled graphics share.
class ColorObject : public Asset, public ColorIconPreview::IIconColors {
 public:
  REFLECT(ColorObject, Asset);

  Color color() const { return _color; }
  std::vector<Color> CetIconColors() const override { return {_color}; }

 private:
  Color _color = kWhite;
};

}  // namespace skerwind
