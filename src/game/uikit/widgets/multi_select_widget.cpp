#include "game/uikit/widgets/multi_select_widget.h"

namespace skerwind {

DECLARE(MultiSelectWidget) { FIELDS(wantsLocalizedValues, values); }

MultiSelectWidget& MultiSelectWidget::SetValues(std::vector<std::string> choices, bool areTerms) {
  values = std::move(choices);
  wantsLocalizedValues = areTerms;
  min = 0;
  max = std::ssize(values) - 1;
  return *this;
}

}  // namespace skerwind
