#pragma once

#include "engine/gfx/shading/shader_source.h"
#include "engine/math/matrix.h"

namespace engine {

/// One pass of a shader, compiled for one set of keywords.
class GpuProgram {
 public:
  /// A value that the compiled code reads.
  struct Uniform {
    enum class Kind { Float, Vec2, Vec3, Vec4, Int, Matrix, Texture };

    PropertyId id;
    Kind kind = Kind::Float;
    int location = 0;
    int unit = 0;                           ///< Of a texture.
    std::optional<PropertyId> texelSizeOf;  ///< "_MainTex" for "_MainTex_TexelSize".
    std::optional<Vec4> held;               ///< What the device has now.

    /// The program must be in use.
    void Set(Vec4 value);
    void Set(const Mat4& value) const;
  };

  /// Throws the compiler's message. Needs an attached device, but may outlive it.
  GpuProgram(const ShaderSource& source, int pass, const KeywordSet& keywords);
  GpuProgram(const GpuProgram&) = delete;
  GpuProgram& operator=(const GpuProgram&) = delete;

  void Use() const;

  std::vector<Uniform> uniforms;

 private:
  struct Handle {
    ~Handle();
    unsigned name;
  };

  void FindUniforms();

  Handle handle;
};

}  // namespace engine
