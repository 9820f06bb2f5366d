#pragma once

#include "engine/gfx/draw_list.h"
#include "engine/gfx/gpu/gpu_program.h"
#include "engine/gfx/material.h"

namespace engine {

/// Finds a shader's values for one item: in its properties, its material, the shader's declared
/// defaults, the view and the globals, in that order.
struct UniformSources {
  Vec4 Vector(PropertyId id) const;
  Mat4 Matrix(PropertyId id) const;
  const Texture* FindTexture(PropertyId id) const;

  /// Puts the program in use and gives it every value that it reads.
  void Feed(GpuProgram& program) const;
  void BindTexture(PropertyId id, int unit) const;

  const DrawItem& item;
  const Shader& shader;
  const PropertySet& view;
};

}  // namespace engine
