#pragma once

#include <list>

#include "engine/core/asset.h"
#include "engine/gfx/shading/shader_source.h"

namespace engine {

class GpuProgram;

/// The file content/shaders/NAME.shader, known by NAME. A variant is compiled when first drawn.
class Shader : public Asset {
 public:
  REFLECT(Shader, Asset);

  /// Throws on a fault in the declarations. Faults in the code show when it is compiled.
  static Ref<Shader> FromText(std::string_view text, const std::string& name = "shader");

  /// Null unless the shader declares it.
  const ShaderProperty* FindProperty(PropertyId id) const;
  int PassCount() const { return static_cast<int>(source.passes.size()); }

  /// Keywords that the shader never tests make no difference.
  const PassSettings& Settings(int pass, const KeywordSet& keywords) const;
  /// Needs a device. Null for code that does not compile, which is logged once.
  GpuProgram* Program(int pass, const KeywordSet& keywords) const;

  /// Compiles every pass with no keyword, with each alone and with all, and returns the faults.
  std::vector<std::string> CompileVariants() const;

  /// Makes the files of the mounted content known.
  static void OfferAll();

 private:
  struct Variant {
    int pass = 0;
    KeywordSet keywords;
    PassSettings settings;
    std::shared_ptr<GpuProgram> program;
    bool compiled = false;
  };

  Variant& VariantFor(int pass, const KeywordSet& keywords) const;
  /// Throws a message that names the shader and the keywords.
  std::shared_ptr<GpuProgram> Compile(int pass, const KeywordSet& keywords) const;

  ShaderSource source;
  mutable std::list<Variant> variants;
};

}  // namespace engine
