#pragma once

#include <string>

#include "game/foundation/pools/default_poolable_mono.h"

namespace engine {
class Localize;
class Text;
}  // namespace engine

namespace skerwind {

class PopupWidget_Popup;
class UIInteractable;

/// One choice in the list that a popup widget opens. Its pool hands it out switched on and not
/// marked, and takes it back switched off.
class PopupWidgetOption : public DefaultPoolableMono {
 public:
  REFLECT(PopupWidgetOption, DefaultPoolableMono);

  /// Finds the interactable that its button animation follows, and readies that animation.
  void SetPool() override;
  void OnRemoved() override;

  /// Shows choice `i`, whose text is `value` (a term when `wantsLocalized`); a click picks it.
  void Setup(Ref<PopupWidget_Popup> owner, int i, const std::string& value, bool wantsLocalized);
  /// Bound to the option's click.
  void ClickHandler();
  /// Marks it as the current choice.
  void SetSelected(bool selected);

  Ref<UIInteractable> Interactible() const { return interactible; }

  Ref<Text> text;
  Ref<Localize> localize;
  Action<> onClick;

 private:
  Ref<UIInteractable> interactible;
};

}  // namespace skerwind
