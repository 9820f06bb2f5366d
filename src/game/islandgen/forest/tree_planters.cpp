/*
 * Reacts to a tree being planted, through four components that share the `OnTreePlanted` call.
 * `TreeAo` turns the tree's size into a box of coverage for the ground's hook, while the other
 * three adjust their own object: its rotation, its sprite's colour or the mesh position kept for
 * merging. They read the shoot and share no state with one another.
 */
#include "game/islandgen/forest/tree_planters.h"

#include "engine/core/scene_object.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/quaternion.h"
#include "game/render/sprites/sprite_merger.h"

namespace skerwind {

DECLARE(TreeAo) {
  declare.StoredAs("Vavuvo.DarovAzizudu.Forestry.TreeAo");
  FIELDS(factor, bottomMul, heightMul, radMul);
}
DECLARE(TreePlaneRotator) { declare.StoredAs("Vavuvo.DarovAzizudu.Forestry.TreePlaneRotator"); }
DECLARE(TreeRandomColor) { declare.StoredAs("Vavuvo.DarovAzizudu.Forestry.TreeRandomColor"); }
DECLARE(TreeShadow) { declare.StoredAs("Vavuvo.DarovAzizudu.Forestry.TreeShadow"); }

Bounds TreeAo::GetBounds(const Tree& tree) const {
  const float r = tree.radius;
  const Vec3 scale = tree.transform->WorldScale();
  const Vec3 half(radMul * r * scale.x, (heightMul - bottomMul) * r * scale.y,
                  radMul * r * scale.z);
  // `half.y` lifts the centre so that the box rests on its starting height. With the default
  // multipliers, a radius of 0.5 and no scaling, the half size is 0.5 each way and the box runs
  // from the foot to 1 above it.
  const Vec3 center = tree.transform->Position() + kUp * (bottomMul * r * 2 + half.y);
  return Bounds(center, half * 2.0f);
}

void TreeAo::OnTreePlanted(Ref<Tree> tree, const Shoot& shoot, Vec3) {
  const ForestGround& ground = *shoot.forestDef->ground;
  if (ground.addCoverage) ground.addCoverage(GetBounds(*tree), factor);
}

void TreePlaneRotator::OnTreePlanted(Ref<Tree>, const Shoot&, Vec3 normal) {
  transform->SetRotation(LookRotation(normal, transform->Right()));
}

void TreeRandomColor::OnTreePlanted(Ref<Tree>, const Shoot& shoot, Vec3) {
  if (const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>()) {
    renderer->color = Color(shoot.fraction, 1, 1, 1);
  }
}

void TreeShadow::OnTreePlanted(Ref<Tree>, const Shoot& shoot, Vec3) {
  if (shoot.navPos.GetBorderDistance() < kTurnReach * shoot.radius) {
    // The turn is multiplied on the right, so it happens about the sprite's own z axis, which the
    // look rotation has just laid along the ground's normal. The shadow therefore swings round but
    // stays flat. A shoot of radius 0.5 turns when the border is nearer than 0.7.
    const Quat look = LookRotation(shoot.navPos.GetNormal(), shoot.navPos.GetBorderVector());
    transform->SetRotation(look * AngleAxis(kTurnDegrees, Vec3(0, 0, 1)));
  }
  if (const Ref<MergeableSprite> sprite = GetComponent<MergeableSprite>()) {
    sprite->navPos = shoot.navPos;
  }
}

}  // namespace skerwind
