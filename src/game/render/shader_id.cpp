/*
 * Resolves a property name to its id once and keeps it; renaming replaces the whole object, which
 * drops the kept id.
 */
#include "game/render/shader_id.h"

#include "engine/content/node.h"

namespace skerwind {

const ShaderId ShaderId::mainTexId = "_MainTex";
const ShaderId ShaderId::colorId = "_Color";

DECLARE(ShaderId) {
  FIELDS(name);
  declare.ReadWith([](ShaderId& id, const Node& node, ValueReader&) { id.SetName(node.Text()); });
}

PropertyId ShaderId::Id() const {
  if (!id) id = PropertyId(name);
  return *id;
}

}  // namespace skerwind
