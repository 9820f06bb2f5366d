/*
 * Fills an int widget's range from a list of texts, so that the number it steps through is an
 * index into that list. The two presets pass shared lists of terms through the same setter and
 * then turn cycling on.
 */
#include "game/uikit/widgets/multi_select_widget.h"
#include "engine/content/content.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {{engine::RequireContent::Kind::Text, "SETTINGS/OFF"},
                                             {engine::RequireContent::Kind::Text, "SETTINGS/ON"},
                                             {engine::RequireContent::Kind::Text, "UI/COMMON/NO"},
                                             {engine::RequireContent::Kind::Text, "UI/COMMON/YES"}};
}  // namespace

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

// The list is taken by value, so the shared presets are copied and stay intact. An empty list
// leaves max at -1, below min.
MultiSelectWidget& MultiSelectWidget::SetValues(std::vector<std::string> choices, bool areTerms) {
  values = std::move(choices);
  wantsLocalizedValues = areTerms;
  min = 0;
  max = std::ssize(values) - 1;
  return *this;
}

MultiSelectWidget& MultiSelectWidget::SetOnOff() {
  SetValues(OnOffArray(), true);
  // SetValues leaves this flag alone, so a widget given another list afterwards goes on cycling.
  incrementsCycle = true;
  return *this;
}

MultiSelectWidget& MultiSelectWidget::SetYesNo() {
  SetValues(YesNoArray(), true);
  incrementsCycle = true;
  return *this;
}

}  // namespace skerwind
