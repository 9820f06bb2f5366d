#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace skerwind {

/// The developer's keys beside the console's: F3 shows or hides the gizmo view. Made only for a
/// developer run, and deaf while the console takes the keys.
class DeveloperKeys : public engine::Component {
 public:
  REFLECT(DeveloperKeys, engine::Component);

  void Update() override;
};

}  // namespace skerwind
