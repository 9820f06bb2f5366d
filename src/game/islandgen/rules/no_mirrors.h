#pragma once

#include "game/islandgen/rules/set_rule.h"

namespace skerwind {

/// Keeps a module from meeting its own mirror image across a face.
class NoMirrors : public HookRule, public IOnLast {
 public:
  REFLECT(NoMirrors, SetRule);

  bool OnLast(Domino& last, MultiWave& wave, int side, const Claim& claim, Slot& slot) override;
};

}  // namespace skerwind
