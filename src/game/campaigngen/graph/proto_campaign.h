#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

class LevelState;

/// What a level gives when it is won.
enum class RewardType { None, Item, Hero, Eldorado, Checkpoint };
ENUM_STORED_AS(RewardType, "Vavuvo.DarovAzizudu.CampaignGeneration.RewardType");

/// One candidate island of a new campaign's graph, and after pruning one level. A value: read it,
/// change the copy, write it back.
struct Node {
  enum class State { Forbidden, Idle, Chosen };
  enum class Type { Normal, Buffer, Chokepoint, Offshoot, Detour };
  /// What the graph's sketch colours nodes by.
  enum class ColorType {
    Type,
    StepsFromStart,
    StepsFromEnd,
    TotalSteps,
    Chokepointness,
    Reward,
    Difficulty,
    FrontierDepth
  };

  static constexpr uint8_t kUnreached = 255;

  int TotalSteps() const { return stepsFromStart + stepsFromEnd; }
  int ConnectionCount() const { return connectionIndex1 - connectionIndex0; }
  int IdleNeighbours() const { return connectionIndex1 - connectionIndex0 - chosenNeigbours; }
  float InnerRadius() const { return width * 0.8f; }
  float OuterRadius() const { return width * 0.8f + 3; }
  float FrontierCost() const { return pos.x * 0.01f + stepsFromStart; }
  /// The area that the map's balance weighs.
  float Area() const { return 3.14f * OuterRadius() * OuterRadius(); }

  /// Steps from the start up, then from the end down, then x up.
  static int Compare(const Node& node0, const Node& node1);

  /// A level record with the node's geometry and a random seed.
  std::shared_ptr<LevelState> GetLevelState() const;

  uint8_t width = 0;   ///< In modules.
  uint8_t height = 0;  ///< In modules.
  Vec2 pos{0};
  Vec2 move{0};  ///< What one relaxation pass has pushed it by so far.
  uint8_t stepsFromStart = 0;
  uint8_t stepsFromEnd = 0;
  uint8_t frontierDepth = 0;
  uint8_t rewardNeighbours = 0;
  int16_t connectionIndex0 = 0;
  int16_t connectionIndex1 = 0;
  uint8_t chosenNeigbours = 0;
  float rawDifficulty = 0;
  float difficulty = 0;  ///< Its rank among nearby levels, from 0 to 1.
  uint8_t enemyTypes = 0;
  State state = State::Forbidden;
  Type type = Type::Normal;
  RewardType reward = RewardType::None;
  uint8_t chokepointLevel = 0;  ///< 0 to 4.
};

/// A new campaign's graph of islands, which its creation steps share. Node i of the finished graph
/// is level i. Every link is kept both ways, and a node's links lie together in `connections`,
/// from `connectionIndex0` up to `connectionIndex1`, in the order of their angle around it.
class ProtoCampaign {
 public:
  /// Chooses an idle node.
  bool ChoseNode(int index);
  /// From a chosen node, walks across the map away from the side it starts on, choosing the idle
  /// nodes up to the last chosen one met. Fails unless it meets one.
  bool RandomWalk(int index, int maxCount);
  /// Makes an idle normal node with exactly one chosen neighbour a dead end: its other neighbours
  /// become forbidden.
  bool CreateOffshoot(int index);

  void CalculateIndexRanges();
  int ConnectionSorter(Vec2Int a, Vec2Int b) const;
  /// Adds the reverse of every link.
  void OrderConnections();
  void RemoveUnusedNodes();
  void RemoveUnusedConnections();
  /// Breadth first over chosen nodes, from node 0 and from the last node.
  void PropagateSteps();
  /// Breadth first over all links into `distances`, which the caller fills with large values.
  void PropagateRewardSteps(int index, std::vector<int>& distances) const;

  /// The mean x of the chosen nodes, weighted by area.
  float XWeight() const { return xTotal == 0 ? 0 : xTotal / xDenom; }

  bool IsLinked(int from, int to) const;
  /// Indexes of the nodes linked to `index`, in angular order.
  std::vector<int> Neighbours(int index) const;

  std::vector<Node> nodes;
  std::vector<Vec2Int> connections;  ///< x is the source, y the target.
  int chosenCount = 0;
  float xTotal = 0;
  float xDenom = 0;
};

/// A closed loop of levels of the map.
class Loop : public std::vector<std::shared_ptr<LevelState>> {
 public:
  explicit Loop(size_t capacity) { reserve(capacity); }
};

}  // namespace skerwind
