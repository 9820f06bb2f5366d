#include "game/uikit/widgets/popup_widget_option.h"

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "game/input/menus/ui_interactable.h"

namespace skerwind {

DECLARE(PopupWidgetOption) { FIELDS(text, localize); }

void PopupWidgetOption::SetPool() { interactible = GetComponent<UIInteractable>(); }

}  // namespace skerwind
