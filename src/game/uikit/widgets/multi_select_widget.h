#pragma once

#include <string>
#include <vector>

#include "game/uikit/widgets/int_widget.h"

namespace skerwind {

/// A choice from a list of texts. Its value is the index.
class MultiSelectWidget : public IntWidget {
 public:
  REFLECT(MultiSelectWidget, IntWidget);

  /// Neither clamps the value nor refreshes what is shown.
  MultiSelectWidget& SetValues(std::vector<std::string> choices, bool areTerms);

  bool wantsLocalizedValues = false;  ///< Whether `values` are terms, or texts as they are shown.
  std::vector<std::string> values;
};

}  // namespace skerwind
