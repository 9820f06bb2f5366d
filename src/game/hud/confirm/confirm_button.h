#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The island's single pending confirmation. A button that must not act by accident takes it at its
/// first press and acts at the second; any other component may hold it too, and loses it the moment
/// something else takes it.
class ConfirmButton : public Component {
 public:
  REFLECT(ConfirmButton, Component);

  /// The component that holds the pending confirmation, or none.
  static Ref<Component> CurrentConfirmMono() { return current; }
  /// Hands the confirmation to `holder` (or to nobody). The old holder hears that it lost it before
  /// the new one hears that it gained it; handing it to the same holder again does nothing.
  static void SetCurrent(Ref<Component> holder);

  bool HasFocus() const { return current.Get() == this; }

 protected:
  virtual void OnGainedFocus() {}
  virtual void OnLostFocus() {}

 private:
  static inline Ref<Component> current;
};

}  // namespace skerwind
