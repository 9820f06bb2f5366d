/*
 * Update turns a pending status into `outcome`, listeners hear only real changes, and
 * WaitUntilVerified looks again each frame, waiting on through errors too.
 */
#include "engine/host/services/reachability_verifier.h"

namespace engine {

DECLARE(ReachabilityVerifier) { FIELDS(outcome); }

void ReachabilityVerifier::SetStatus(Status value) {
  if (std::exchange(status, value) != value) onStatusChanged(value);
}

Routine<> ReachabilityVerifier::WaitUntilVerified() const {
  while (status != Status::NetVerified) co_yield NextFrame{};
}

void ReachabilityVerifier::Update() {
  if (status == Status::PendingVerification) SetStatus(outcome);
}

}  // namespace engine
