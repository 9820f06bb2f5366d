#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/gfx/shading/keyword_set.h"
#include "engine/gfx/shading/property_id.h"
#include "engine/gfx/shading/render_state.h"
#include "engine/math/vector.h"

namespace engine {

enum class PropertyType { Float, Vector, Texture };

/// A value that a shader declares for its materials.
struct ShaderProperty {
  PropertyId id;
  PropertyType type = PropertyType::Float;
  Vec4 fallback{0};  ///< For a texture, the plain colour that is read while none is set.
};

/// The fixed-function side of one pass under one set of keywords.
struct PassSettings {
  RenderState state;
  int queue = kOpaqueQueue;
  std::optional<PropertyId> stencilReference;  ///< Takes the place of the state's own.
};

/// A shader file, read and checked but not compiled. docs/graphics.md describes the format.
struct ShaderSource {
  /// One line of render state, which holds while all of `condition` is on.
  struct Setting {
    KeywordSet condition;
    std::function<void(PassSettings&)> apply;
  };

  struct Pass {
    std::vector<Setting> settings;
    std::string common, vertex, fragment;
    /// The keywords that its code names. The others change only its settings, and every set that
    /// agrees on these compiles to the same program.
    KeywordSet coded;
  };

  enum class Stage { Vertex, Fragment };

  /// Both throw with the file and line of a fault. Includes are found in `includeFolder`.
  static ShaderSource Load(const std::filesystem::path& file,
                           const std::filesystem::path& includeFolder);
  static ShaderSource Parse(std::string_view text, const std::string& name,
                            const std::filesystem::path& includeFolder = {});

  PassSettings Settings(int pass, const KeywordSet& on) const;

  /// The whole GLSL text of one stage.
  std::string Code(int pass, Stage stage, const KeywordSet& on) const;

  /// Puts file names in place of the numbers by which a compiler's message refers to them.
  std::string NameFilesIn(const std::string& compilerMessage) const;

  std::vector<ShaderProperty> properties;
  std::vector<Pass> passes;
  KeywordSet keywords;  ///< All that the code or the settings test.
  std::vector<std::string> files;
};

}  // namespace engine
