#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

class Agent;
class Faction;
class Squad;

/// Finds living agents near a point, squad by squad, skipping whole squads by their boxes.
///
/// The immediate queries fill one shared list, valid until the next query or island wipe: a caller
/// whose work may query again (damage does) walks a copy.
namespace AgentEnumerators {

/// Chests within `radius` of `position` (inclusive); `faction` none searches every side.
const std::vector<Ref<Agent>>& GetStaticListRadius(Vec3 position, float radius,
                                                   const Ref<Faction>& faction);
/// The same, nearest first; of equal distances the one found later stands first.
const std::vector<Ref<Agent>>& GetStaticListRadiusSorted(Vec3 position, float radius,
                                                         const Ref<Faction>& faction);
void ClearStaticList();

}  // namespace AgentEnumerators

/// An endless search spread over frames: each `Next` yields one agent, or none once after a pass
/// that found nothing. The tests only read: within one `Next` nothing that they read changes, so
/// each squad is tested once a call, however many of its agents are looked at.
class AgentEnumerator {
 public:
  using SquadTest = std::function<bool(const Ref<Squad>&)>;
  using AgentTest = std::function<bool(const Ref<Agent>&)>;

  /// Agents whose position is strictly within `radius` of `origin`'s.
  static AgentEnumerator MultiFrame(Ref<Agent> origin, float radius, Ref<Faction> faction);
  static AgentEnumerator MultiFrameFunc(Ref<Faction> faction, SquadTest squadTest,
                                        AgentTest agentTest);

  Ref<Agent> Next();

 private:
  const std::vector<Ref<Squad>>& Squads() const;

  Ref<Faction> faction;
  SquadTest squadTest;
  AgentTest agentTest;
  /// A search around `origin` (`MultiFrame`) tests with these, and reads the origin once a call.
  Ref<Agent> origin;
  float radius = 0;
  float sqRadius = 0;
  bool aroundOrigin = false;
  size_t squadIndex = 0;
  size_t agentIndex = 0;
  bool foundInPass = false;
};

}  // namespace skerwind
