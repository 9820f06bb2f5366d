#pragma once

#include <optional>

#include "engine/core/routine.h"
#include "game/foundation/states/agent_state.h"
#include "game/units/agent.h"

namespace skerwind {

/// Gathers the stun of blows: enough of it floors the unit ("Fall", "Sit", "Rise"), a little makes
/// it slide. While "Stun" is on, the brain rests.
class Stun : public AgentComponent, public Agent::IPostAttack {
 public:
  REFLECT(Stun, AgentComponent);

  void PostAttack(const Attack& attack, float addedVelocity, bool& keepGoing) override;
  /// Floors the unit at once, for one to three seconds.
  void DoStun();
  /// Ends the body's slide once a unit down for over half a second stands still and hops.
  void StunUpdate();
  void SetDisableTriflowWhenDown(bool value);
  bool DisableTriflowWhenDown() const { return disableTriflowWhenDown; }

  float stunTimer = 0;  ///< Seconds still to sit.
  /// Written through `SetAccumulatedStun`, which tells the unit whether there is any to drain.
  float accumulatedStun = 0;
  bool canFall = true;
  bool canSlide = true;
  float stunMultiplier = 1;

  Shared<AgentState> fall;   ///< "Stun", under the agent's "Exclusives".
  Shared<AgentState> slide;  ///< "Slide", under the body's "Slide".

 protected:
  void Setup() override;

 private:
  /// Floors a unit that still stands once its action has ended; whether it did.
  bool Fall();
  void Drain();
  void SetAccumulatedStun(float value);
  Routine<> FallOver();
  void SlideUpdate();
  void SetTriflow(bool on);

  std::optional<Routine<>> fallRoutine;
  bool disableTriflowWhenDown = false;
};

}  // namespace skerwind
