#pragma once

#include "engine/serial/record_graph.h"

namespace engine::nrbf {

/// Parses one stream; bytes after its end record are ignored. Any bytes may be given: time and
/// memory stay proportional to their number, and what is not a whole, well-formed stream throws
/// `FormatError` with the reason and the offset. In the result every reference is resolved and
/// every instance has as many values as its class has members. Any thread may call this.
RecordGraph ReadStream(ByteSpan bytes);

}  // namespace engine::nrbf
