#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// On Android, has the expansion file fetched, if it is missing, as its scene starts.
class ObbDownloader : public Component {
 public:
  REFLECT(ObbDownloader, Component);

  void OnCreate() override;
};

}  // namespace skerwind
