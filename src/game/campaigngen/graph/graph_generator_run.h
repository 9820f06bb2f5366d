#pragma once

#include <memory>
#include <vector>

#include "game/campaigngen/graph/graph_generator.h"
#include "game/foundation/variation/smart_shuffler.h"

namespace skerwind {

/// What one run of `GenerateGraph` works with across its pauses.
struct GraphGenerator::Run {
  std::shared_ptr<ProtoCampaign> graph;
  Ref<CampaignDifficultySettings> settings;
  int levelCount = 0;
  float mapHalfHeight = 0;
  float mapLength = 0;
  float mapHalfLength = 0;
  bool hasOffshoot = false;
  int offshootIndex = 0;
  int endIndex = 0;  ///< Where the end island is while the levels are sorted.
  int shortestPath = 0;
  int depth = 0;  ///< The deepest frontier depth so far.
  std::vector<Ref<HeroUpgradeDefinition>> itemDefs;

  std::vector<Node>& Nodes() { return graph->nodes; }
  int Count() const { return static_cast<int>(graph->nodes.size()); }
};

}  // namespace skerwind
