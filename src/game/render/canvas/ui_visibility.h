#pragma once

#include "game/prelude.h"

namespace skerwind {

/// Shows and hides an element of the interface. The component behind it decides how that looks.
class IUIVisibility {
 public:
  virtual ~IUIVisibility() = default;

  /// Shown, or on its way there.
  virtual bool IsVisible() const = 0;
  /// How far it is shown right now, from 0 to 1.
  virtual float Alpha() const = 0;
  /// With `snap` it gets there at once.
  virtual void SetVisible(bool visible, bool snap = false) = 0;
};

}  // namespace skerwind
