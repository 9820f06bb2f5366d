#pragma once

#include "engine/host/services/reachability_verifier.h"
#include "game/foundation/access/singleton.h"

namespace skerwind {

/// Knows whether the internet can really be reached. It needs a `ReachabilityVerifier` beside it.
class InternetVerifier : public Singleton<InternetVerifier> {
 public:
  REFLECT(InternetVerifier, Component);

  bool IsNetVerified() const;
  /// It is not verified until the verifier has answered again.
  void ForceReverification();

  void OnStart() override;

 private:
  void NetStatusChanged(ReachabilityVerifier::Status status);
  Routine<> WaitForNetwork();

  Ref<ReachabilityVerifier> reachabilityVerifier;
};

}  // namespace skerwind
