#include "game/uikit/widgets/widget.h"

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"

namespace skerwind {

DECLARE(Widget) { FIELDS(label, localize); }

Widget& Widget::SetLabel(std::string term) {
  if (!localize) return *this;
  localize->SetTerm(std::move(term));
  localize->SetEnabled(true);
  return *this;
}

}  // namespace skerwind
