#include "game/uikit/widgets/multi_select_widget.h"

namespace skerwind {

DECLARE(MultiSelectWidget) { FIELDS(wantsLocalizedValues, values); }

const std::vector<std::string>& MultiSelectWidget::OnOffArray() {
  static const std::vector<std::string> onOff = {"SETTINGS/OFF", "SETTINGS/ON"};
  return onOff;
}

const std::vector<std::string>& MultiSelectWidget::YesNoArray() {
  static const std::vector<std::string> yesNo = {"UI/COMMON/NO", "UI/COMMON/YES"};
  return yesNo;
}

MultiSelectWidget& MultiSelectWidget::SetValues(std::vector<std::string> choices, bool areTerms) {
  values = std::move(choices);
  wantsLocalizedValues = areTerms;
  min = 0;
  max = std::ssize(values) - 1;
  return *this;
}

MultiSelectWidget& MultiSelectWidget::SetOnOff() {
  SetValues(OnOffArray(), true);
  incrementsCycle = true;
  return *this;
}

MultiSelectWidget& MultiSelectWidget::SetYesNo() {
  SetValues(YesNoArray(), true);
  incrementsCycle = true;
  return *this;
}

}  // namespace skerwind
