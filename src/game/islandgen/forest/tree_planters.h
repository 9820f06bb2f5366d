#pragma once

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "game/islandgen/forest/forest_def.h"
#include "game/prelude.h"

namespace skerwind {

/// Darkens the air round a planted tree: coverage added to the island's voxel space over a box
/// that grows with the tree.
class TreeAo : public Component, public ITreePlanter {
 public:
  REFLECT(TreeAo, Component);

  /// Half sizes are `radMul` radii across and (`heightMul` - `bottomMul`) radii up; the box starts
  /// `bottomMul` times the tree's height above its foot.
  Bounds GetBounds(const Tree& tree) const;
  void OnTreePlanted(Ref<Tree> tree, const Shoot& shoot, Vec3 normal) override;

  float factor = 0.1f;
  float bottomMul = 0;
  float heightMul = 1;
  float radMul = 1;
};

/// Lays its sprite flat on the ground under the tree.
class TreePlaneRotator : public Component, public ITreePlanter {
 public:
  REFLECT(TreePlaneRotator, Component);
  void OnTreePlanted(Ref<Tree> tree, const Shoot& shoot, Vec3 normal) override;
};

/// Gives its sprite's red channel the shoot's variation, for the shader to tint by.
class TreeRandomColor : public Component, public ITreePlanter {
 public:
  REFLECT(TreeRandomColor, Component);
  void OnTreePlanted(Ref<Tree> tree, const Shoot& shoot, Vec3 normal) override;
};

/// A shadow laid on the ground, turned away from a border close by so that it never hangs over
/// a cliff.
class TreeShadow : public Component, public ITreePlanter {
 public:
  REFLECT(TreeShadow, Component);

  /// Nearer the border than this many radii, the shadow turns.
  static constexpr float kTurnReach = 1.4f;
  static constexpr float kTurnDegrees = -45;

  void OnTreePlanted(Ref<Tree> tree, const Shoot& shoot, Vec3 normal) override;
};

}  // namespace skerwind
