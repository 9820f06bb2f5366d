#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Fills the platform's parameters into the game's texts, and translates for the platform.
class LocPlatformParam : public Component {
 public:
  /// Knows MAIN_USER_NAME and CONTROLLER_TYPE, and PARAM_0 to PARAM_9 during a platform's request.
  std::optional<std::string> GetParameterValue(const std::string& name) const;

  /// Nothing when the translation is missing or empty.
  std::optional<std::string> Requests_TextLocalise(const std::string& key,
                                                   const std::vector<std::string>& parameters);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::vector<std::string> platformLocParams;
};

}  // namespace skerwind
