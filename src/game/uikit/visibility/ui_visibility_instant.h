#pragma once

#include "engine/core/component.h"
#include "game/render/canvas/ui_visibility.h"

namespace skerwind {

/// Shows and hides its element by switching the element's own object on and off.
class UIVisibilityInstant : public Component, public IUIVisibility {
 public:
  REFLECT(UIVisibilityInstant, Component);

  bool IsVisible() const override { return sceneObject->IsActiveSelf(); }
  float Alpha() const override { return IsVisible() ? 1 : 0; }
  void SetVisible(bool visible, bool snap = false) override { sceneObject->SetActive(visible); }
};

}  // namespace skerwind
