#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The pole of a hero's banner. It can be planted somewhere, as at a house the squad rests in, and
/// collected back into its bearer's hand.
class FlagPole : public Component {
 public:
  REFLECT(FlagPole, Component);

  void Plant(Ref<Transform> at);
  void Collect();
  bool IsPlanted() const { return static_cast<bool>(bearer); }

 private:
  Ref<Transform> bearer;
  Vec3 heldPosition{0};
};

}  // namespace skerwind
