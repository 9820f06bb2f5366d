/*
 * Turns layer names into indices and masks on first use, then keeps the answer, even an index of
 * -1.
 */
#include "game/foundation/scene/layer_master.h"

#include "engine/content/content.h"

namespace skerwind::LayerMaster {

int LayerRef::Id() const {
  if (!id) {
    Content::EnsureMounted();
    id = Layers::Index(name);
  }
  return *id;
}

LayerMask MaskRef::Mask() const {
  if (!mask) {
    LayerMask all;
    for (const std::string_view name : names) {
      // Array slots beyond the names given hold empty views.
      if (!name.empty()) all = all | LayerRef(name).Mask();
    }
    mask = all;
  }
  return *mask;
}

}  // namespace skerwind::LayerMaster
