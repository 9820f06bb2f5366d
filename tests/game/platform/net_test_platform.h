#pragma once

#include "support/counting_platform.h"

namespace skerwind {

/// A desktop platform whose player has an id, so that stamped messages show it.
class NetTestPlatform : public CountingPlatform {
 public:
  REFLECT(NetTestPlatform, CountingPlatform);

  static constexpr uint64_t kUserID = 0x5EA5;

  uint64_t GetUserID() const override { return kUserID; }
  BaseUserInfo GetUserBaseInfo() const override { return {kUserID, "PC", "PLAYER"}; }
};

}  // namespace skerwind
