#pragma once

#include "engine/serial/record_graph.h"

namespace engine::nrbf {

/// Writes what can be reached from the graph's root as one stream. Strings and value types stand
/// inside their holder; every other node follows as a record of its own, breadth first. The same
/// graph always gives the same bytes.
Bytes WriteStream(const RecordGraph& graph);

}  // namespace engine::nrbf
