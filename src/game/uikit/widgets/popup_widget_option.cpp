#include "game/uikit/widgets/popup_widget_option.h"

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "game/input/menus/ui_interactable.h"
#include "game/uikit/animators/distance_field_animator.h"

namespace skerwind {

DECLARE(PopupWidgetOption) { FIELDS(text, localize); }

void PopupWidgetOption::SetPool() {
  interactible = GetComponent<UIInteractable>();
  if (const Ref<DistanceFieldAnimator> animator = GetComponent<DistanceFieldAnimator>())
    animator->MaybeInitialize();
}

}  // namespace skerwind
