#pragma once

#include "engine/gfx/shading/shader_source.h"

namespace engine {

/// The words of one declaration in a shader file. Every reader throws on a word that does not fit.
class ShaderLine {
 public:
  explicit ShaderLine(std::string_view text);

  bool Empty() const { return next == words.size(); }
  bool IsProperty() const { return words.front() == "property"; }

  ShaderProperty ReadProperty();
  ShaderSource::Setting ReadSetting();

 private:
  using Apply = std::function<void(PassSettings&)>;

  Apply ReadState();
  Apply ReadBlend();
  Apply ReadStencil();
  Apply ReadQueue();
  Apply ReadColorMask();
  Vec4 ReadFallback(PropertyType type);

  const std::string& Word();
  float Number();
  bool Accept(std::string_view word);
  /// The place of the next word among `names`, as a `T`.
  template <class T>
  T Choice(std::initializer_list<std::string_view> names);
  Comparison ReadComparison();
  BlendFactor ReadBlendFactor();
  void ExpectEnd();

  std::vector<std::string> words;
  size_t next = 0;
};

}  // namespace engine
