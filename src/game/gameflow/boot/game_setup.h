#pragma once

#include "engine/core/component.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/prelude.h"

namespace skerwind {

/// Sits above the components of a scene that need `IGameSetup::OnGameAwake`, and gives each of them
/// that one call as it is created: inactive ones too, in hierarchy order. Those added later, or
/// outside its hierarchy, get none.
class GameSetup : public Component {
 public:
  REFLECT(GameSetup, Component);

  void OnCreate() override;

 private:
  DebugChannelGroup debugGroup{"GameSetup", EVerbosity::Quiet};
};

}  // namespace skerwind
