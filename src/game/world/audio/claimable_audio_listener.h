#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Carries the game's one audio listener to whichever camera claims it: the one with priority, or
/// else the latest. With no claim it stays where it is.
class ClaimableAudioListener : public Component {
 public:
  REFLECT(ClaimableAudioListener, Component);

  static void AddClaim(Ref<Component> claimant, bool priority = false);
  static void RemoveClaim(Ref<Component> claimant);

  void OnCreate() override;
  void LateUpdate() override;
};

}  // namespace skerwind
