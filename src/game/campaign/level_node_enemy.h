#pragma once

#include "game/foundation/access/child_component.h"
#include "game/prelude.h"

namespace skerwind {

class HeadshotImage;
class LevelNode;
class VikingReference;

/// One raider kind of a level, drawn over its island on the map: the unknown raider until the
/// campaign has met the kind, its figure from then on.
class LevelNodeEnemy : public ChildComponent<LevelNode> {
 public:
  REFLECT(LevelNodeEnemy, Component);

  /// Takes the kind, and measures its width at the kind's size.
  Ref<LevelNodeEnemy> Setup(Ref<VikingReference> reference);
  /// Shows the kind's figure the first time that the campaign has met it. True then, once only.
  bool UpdateVisual();
  /// The kind's size: the local x scale of its template unit, 1 without one.
  float scale() const;

  Ref<VikingReference> vikingReference;
  bool seen = false;  ///< Its figure is shown.
  Ref<HeadshotImage> image;
  float width = 0;  ///< Across, at the kind's size.
};

}  // namespace skerwind
