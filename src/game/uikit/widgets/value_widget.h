#pragma once

#include "game/uikit/widgets/widget.h"

namespace skerwind {

/// A widget for a value that lives elsewhere, and that it reads and writes through two functions.
template <class T>
class ValueWidget : public Widget {
 public:
  using Getter = Delegate<T()>;
  using Setter = Delegate<bool(T)>;  ///< Answers whether it took the value.

  ValueWidget& Initialize(std::string term, Getter getter, Setter setter) {
    Widget::Initialize(std::move(term));
    getAction = std::move(getter);
    setAction = std::move(setter);
    return *this;
  }

  T GetValue() const { return getAction ? getAction() : T{}; }

  Getter getAction;
  Setter setAction;
};

}  // namespace skerwind
