#pragma once

#include "game/foundation/access/lookup_reference.h"

namespace skerwind {

/// An input action by name. It converts to the id that `InputPlayer` takes.
class InputMapActionReference : public LookupReference {
 public:
  using LookupReference::LookupReference;

 protected:
  /// A name that the control scheme lacks is logged as an error, and is never pressed.
  int GetId() const override;
};

}  // namespace skerwind
