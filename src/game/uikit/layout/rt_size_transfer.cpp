/*
 * Copies the parent's size to the element on each chosen axis; without a parent it changes
 * nothing.
 */
#include "game/uikit/layout/rt_size_transfer.h"

namespace skerwind {

DECLARE(RtSizeTransfer) { FIELDS(horizontal, vertical); }

void RtSizeTransfer::TransferSize() {
  const Ref<RectTransform> rect = GetRectTransform();
  const Ref<RectTransform> parent = rect->ParentRect();
  if (!parent) return;
  // On a chosen axis the upper anchor moves onto the lower one, which ends stretching before the
  // size is set; the other axis keeps its anchor.
  rect->SetAnchorMax({(horizontal ? rect->AnchorMin() : rect->AnchorMax()).x,
                      (vertical ? rect->AnchorMin() : rect->AnchorMax()).y});
  if (horizontal) rect->SetSize(kHorizontal, parent->Size().x);
  if (vertical) rect->SetSize(kVertical, parent->Size().y);
}

}  // namespace skerwind
