#pragma once

#include <string>
#include <vector>

#include "game/uikit/widgets/int_widget.h"

namespace skerwind {

/// A choice from a list of texts. Its value is the index.
class MultiSelectWidget : public IntWidget {
 public:
  REFLECT(MultiSelectWidget, IntWidget);

  /// Index 0 is off, 1 is on.
  static const std::vector<std::string>& OnOffArray();
  /// Index 0 is no, 1 is yes.
  static const std::vector<std::string>& YesNoArray();

  /// Neither clamps the value nor refreshes what is shown.
  MultiSelectWidget& SetValues(std::vector<std::string> choices, bool areTerms);
  /// Off and on, cycling, so a step from either lands on the other.
  MultiSelectWidget& SetOnOff();
  MultiSelectWidget& SetYesNo();

  bool wantsLocalizedValues = false;  ///< Whether `values` are terms, or texts as they are shown.
  std::vector<std::string> values;
};

}  // namespace skerwind
