#pragma once

#include <vector>

#include "game/gameflow/states/state.h"

namespace skerwind {

/// The base of components that follow whether some rules over states all hold. It listens from game
/// set-up on, whether or not its own object is active.
class StateListener : public Component, public IGameSetup {
 public:
  REFLECT(StateListener, Component);

  void OnGameAwake() override;

  /// Whether the rules held when they were last looked at.
  bool IsActive() const { return active; }

  std::vector<State::Rule> rules = {
      State::Rule{}};  ///< The one empty rule that it starts with never holds.

 protected:
  /// At set-up, and then whenever the answer changes, even in the middle of a cascade.
  virtual void OnActiveChange(bool isActive) {}

 private:
  void OnOneStateChange();

  bool first = true;
  bool active = true;
};

/// Lets content bind calls to the rules' coming true and false.
class StateChangeEvent : public StateListener {
 public:
  REFLECT(StateChangeEvent, StateListener);

  Event<> OnActivate;
  Event<> OnDeactivate;

 protected:
  void OnActiveChange(bool isActive) override { (isActive ? OnActivate : OnDeactivate)(); }
};

}  // namespace skerwind
