#pragma once

#include "game/foundation/pools/default_poolable_mono.h"

namespace engine {
class Localize;
class Text;
}  // namespace engine

namespace skerwind {

class UIInteractable;

/// One choice in the list that a popup widget opens. Its pool hands it out switched on.
class PopupWidgetOption : public DefaultPoolableMono {
 public:
  REFLECT(PopupWidgetOption, DefaultPoolableMono);

  /// Finds the interactable that its button animation follows, and readies that animation.
  void SetPool() override;

  Ref<UIInteractable> Interactible() const { return interactible; }

  Ref<Text> text;
  Ref<Localize> localize;
  Action<> onClick;

 private:
  Ref<UIInteractable> interactible;
};

}  // namespace skerwind
