#pragma once

#include <cstdint>
#include <vector>

#include "game/squads/core/squad.h"

namespace skerwind {

/// Keeps the enemy squads that are close to its squad. It looks at one living squad a frame, so
/// its cost stays the same however many squads there are; a newcomer is noticed, and a departed
/// one dropped, within as many frames as there are living squads.
class SquadProximity : public SquadComponent {
 public:
  REFLECT(SquadProximity, SquadComponent);

  void Update() override { Step(); }
  void OnDestroy() override { threats.clear(); }

  /// Looks at the next living squad and adds it to, or drops it from, `threats`.
  void Step();
  /// Whether two squads' boxes touch or come closer than `radius`.
  bool Near(const Squad& self, const Squad& other) const;

  std::vector<Ref<Squad>> threats;
  int checkIndex = 0;
  float radius = 3;

 private:
  /// How many squads had been destroyed when `threats` was last swept of the gone ones: only a
  /// squad listed while it lived can be gone, so until another is destroyed none is.
  uint64_t sweptAtDeaths = 0;
};

}  // namespace skerwind
