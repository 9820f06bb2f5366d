#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The Android manager's user. The games service tells nothing about the player, so the id is 0
/// and the name is absent until a sign-in, and empty after it.
class AndroidUsers final : public Component {
 public:
  uint64_t LoggedUserID() const { return userID; }
  const std::optional<std::string>& LoggedUserName() const { return userName; }
  bool SignedIn() const { return false; }

  void OnCreate() override;

 private:
  void OnGPGSConnected();

  uint64_t userID = 0;
  std::optional<std::string> userName;
};

}  // namespace skerwind
