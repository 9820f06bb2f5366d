#pragma once

#include "game/gameflow/states/state_listener.h"

namespace skerwind {

class IUIVisibility;

/// Shows its object while its rules hold: through a visibility component on that object if there
/// is one, and otherwise by switching it on and off.
class StateDependent : public StateListener {
 public:
  REFLECT(StateDependent, StateListener);

  void OnGameAwake() override;
  void OnDisable() override { Snap(); }

 protected:
  void OnActiveChange(bool isActive) override;

 private:
  void Snap();

  Ref<IUIVisibility> visibility;
};

}  // namespace skerwind
