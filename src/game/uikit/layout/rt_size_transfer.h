#pragma once

#include "engine/canvas/canvas_element.h"
#include "game/prelude.h"

namespace skerwind {

/// Gives its element the parent's size on the chosen axes, without stretching its anchors.
class RtSizeTransfer : public CanvasElement {
 public:
  REFLECT(RtSizeTransfer, CanvasElement);

  void TransferSize();

  void OnEnable() override { TransferSize(); }
  void OnRectChanged() override { TransferSize(); }

  bool horizontal = false;
  bool vertical = false;
};

}  // namespace skerwind
