#pragma once

#include <vector>

#include "game/prelude.h"

namespace skerwind {

/// The colours that stand for a colour asset where the tools show it as a small swatch.
struct ColorIconPreview {
  struct IIconColors {
    virtual ~IIconColors() = default;
    virtual std::vector<Color> CetIconColors() const = 0;
  };
};

}  // namespace skerwind
