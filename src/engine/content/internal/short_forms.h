#pragma once

#include "engine/content/value_reader.h"

namespace engine {

/// Reads the forms that content has for rotations, colours, curves, gradients and layer masks.
/// False when `node` is to be read like any other record.
bool ReadShortForm(const Node& node, const Type& type, void* value, ValueReader& reader);

/// The index of the layer that `node` names.
int ReadLayer(const Node& node);

}  // namespace engine
