#pragma once

#include <vector>

#include "game/foundation/access/singleton.h"
#include "game/gameflow/states/state.h"

namespace skerwind {

class Stack;

/// A component below the `Stack` that hears of every change, once the whole cascade is through.
class IAllStateChange {
 public:
  virtual ~IAllStateChange() = default;
  virtual void OnAllStateChange(Stack& stack) = 0;
};

/// The root of the game's `State`s, and the way to those that code knows by name.
class Stack : public Singleton<Stack> {
 public:
  REFLECT(Stack, Component);

  void OnCreate() override;
  /// Switches on `stateNormal` and then `startState`.
  void OnStart() override;

  void BroadcastAllStateChange();

  /// All that were on or below it when it was created, in hierarchy order.
  const std::vector<Ref<State>>& States() const { return states; }

  Ref<State> startState;
  Ref<State> stateMeta;  ///< The menus outside a campaign.
  Ref<State> stateHome;
  Ref<State> stateCampaign;  ///< The campaign map.
  Ref<State> stateDebug;
  Ref<State> stateNormal;
  Ref<State> stateLoading;
  Ref<State> stateLevel;

 private:
  std::vector<Ref<State>> states;
  std::vector<Ref<IAllStateChange>> iAllStateChanges;
};

}  // namespace skerwind
