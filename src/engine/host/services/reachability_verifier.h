#pragma once

#include "engine/core/component.h"

namespace engine {

/// Stands in for a probe of the internet. It sends nothing: a frame after it is asked to verify,
/// it reports `outcome`.
class ReachabilityVerifier : public Component {
 public:
  REFLECT(ReachabilityVerifier, Component);

  enum class Status { Offline, PendingVerification, Error, Mismatch, NetVerified };

  /// Verified by default, so that trouble with a local file is not blamed on the network.
  Status outcome = Status::NetVerified;

  Event<Status> onStatusChanged;

  Status GetStatus() const { return status; }
  void SetStatus(Status value);

  Routine<> WaitUntilVerified() const;

  void Update() override;

 private:
  Status status = Status::PendingVerification;
};

}  // namespace engine
