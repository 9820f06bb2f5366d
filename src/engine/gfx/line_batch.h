#pragma once

#include "engine/gfx/geometry.h"

namespace engine {

class Camera;
class Material;

/// Coloured lines one pixel wide, for debug drawing from a camera's `IPostRender` hook.
class LineBatch {
 public:
  void Add(Vec3 from, Vec3 to, Color color);
  void Clear() { lines.Clear(); }
  /// Adds the lines of `other` after these.
  void Append(const LineBatch& other);

  /// Two positions and two colours for each line.
  const Geometry& Lines() const { return lines; }

  /// Draws at once into the camera's target. Without a material it uses the shader "sprite".
  void Draw(const Camera& camera, const Mat4& matrix = kIdentity,
            Ref<Material> material = {}) const;

 private:
  Geometry lines;
};

}  // namespace engine
