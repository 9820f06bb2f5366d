/*
 * Keeps one threat for its owner, swaps it for a strictly nearer one, and refreshes or drops it on
 * update.
 */
#include "game/units/worry.h"

#include "game/units/agent.h"

namespace skerwind {

bool Worry::Valid() const { return threat && threat->GetTreatValid(owner); }

void Worry::PoseThreat(IThreat& posed) {
  const float posedDistance = posed.GetThreatDistance(owner);
  if (posedDistance >= distance) return;
  // `dir` keeps its former value until the next `Update`.
  threat = Ref<IThreat>(&posed);
  distance = posedDistance;
}

void Worry::Update() {
  if (!Valid()) {
    Clear();
    return;
  }
  dir = threat->GetThreatDir(owner);
  distance = threat->GetThreatDistance(owner);
}

void Worry::Clear() {
  threat = {};
  distance = std::numeric_limits<float>::max();
}

}  // namespace skerwind
