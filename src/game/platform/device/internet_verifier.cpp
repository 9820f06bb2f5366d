/*
 * Reports whether the network is verified by reading the status of a ReachabilityVerifier on
 * demand, with no copy of its own. OnStart finds that component, subscribes to its changes and
 * starts a routine that waits for verification; the handler and the routine only log. Without the
 * component, IsNetVerified stays false and ForceReverification does nothing.
 */
#include "game/platform/device/internet_verifier.h"

namespace skerwind {

using Status = ReachabilityVerifier::Status;

DECLARE(InternetVerifier) {}

void InternetVerifier::OnStart() {
  reachabilityVerifier = GetComponent<ReachabilityVerifier>();
  if (!reachabilityVerifier) {
    // Without one the network never counts as verified.
    Log::Error("the connectivity check on '{}' has no reachability verifier", sceneObject->Name());
    return;
  }
  reachabilityVerifier->onStatusChanged.Add(this, &InternetVerifier::NetStatusChanged);
  StartRoutine(WaitForNetwork());
}

bool InternetVerifier::IsNetVerified() const {
  return reachabilityVerifier && reachabilityVerifier->GetStatus() == Status::NetVerified;
}

void InternetVerifier::ForceReverification() {
  if (reachabilityVerifier) reachabilityVerifier->SetStatus(Status::PendingVerification);
}

void InternetVerifier::NetStatusChanged(Status status) {
  Log::Info("netStatusChanged: new {}", EnumName(status));
}

Routine<> InternetVerifier::WaitForNetwork() {
  co_yield EndOfFrame{};
  // The pointer needs no check here, as OnStart returns before starting the routine when there is
  // none.
  co_yield reachabilityVerifier->WaitUntilVerified();
  Log::Info("waitForNetwork coroutine succeeded and stopped.");
}

}  // namespace skerwind
