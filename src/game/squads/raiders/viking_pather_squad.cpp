#include "game/squads/raiders/viking_pather_squad.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "game/gameflow/village/house.h"
#include "game/navigation/fields/distance_field.h"
#include "game/units/agent.h"
#include "game/units/melee/arsonist.h"

namespace skerwind {

DECLARE(VikingPatherSquad) {}

void VikingPatherSquad::Setup(Ref<Squad> owner) {
  SquadCoordinator::Setup(owner);
  for (const Ref<Agent>& agent : owner->agents) OnAgentCreated(agent);
}

void VikingPatherSquad::OnAgentCreated(Ref<Agent> agent) {
  const Ref<Arsonist> arsonist = agent ? agent->GetComponent<Arsonist>() : Ref<Arsonist>();
  if (!arsonist || std::ranges::find(agentComponents, arsonist) != agentComponents.end()) return;
  agentComponents.push_back(arsonist);
  arsonist->pather = Ref<VikingPatherSquad>(this);
}

void VikingPatherSquad::OnAgentRemoved(Ref<Agent> agent) {
  const Ref<Arsonist> arsonist = agent ? agent->GetComponent<Arsonist>() : Ref<Arsonist>();
  std::erase_if(agentComponents, [&](const Ref<Arsonist>& a) { return !a || a == arsonist; });
}

VikingPatherSquad::State VikingPatherSquad::GetState() const {
  return house ? State::HouseBurning : State::Waiting;
}

void VikingPatherSquad::SampleOrder(const NavPos& at, Vec3& dir, float& dist) const {
  if (GetState() == State::HouseBurning && at.OnMain() && house->distanceField) {
    float s = 0;
    house->distanceField->Sample(at, dir, s);
    const float dy = std::abs(at.Pos().y - house->transform->Position().y);
    const float k = std::clamp((0.2f - dy) / 0.2f, 0.0f, 1.0f);
    dist = std::max(0.0f, s - k);
    if (Length(dir) > dist) dir = Normalized(dir) * dist;
    return;
  }
  if (GetState() == State::Waiting) {
    dir = at.GetBorderVector();
    const float limit = std::clamp((0.2f - at.GetBorderDistance()) / 0.2f, 0.0f, 1.0f);
    if (Length(dir) > limit) dir = Normalized(dir) * limit;
    dist = 100;
    return;
  }
  dir = Vec3(0);
  dist = 100;
}

}  // namespace skerwind
