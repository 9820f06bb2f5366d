#pragma once

#include "engine/gfx/shader.h"
#include "engine/gfx/shading/property_set.h"

namespace engine {

class Node;
class ValueReader;

/// A shader with values for its properties and keywords switched on. `Instantiate` copies one.
/// Content writes `shader`, `keywords: [_A]`, `properties: {_Color: "#FF8800", _MainTex: ui}` and
/// `queue`.
class Material : public Asset {
 public:
  REFLECT(Material, Asset);

  static Ref<Material> Create(Ref<Shader> shader);
  /// One for each shader of the content, made on first use. Nobody may change it.
  static Ref<Material> Shared(const std::string& shaderName);

  /// Whether the shader declares it.
  bool HasProperty(PropertyId id) const { return shader && shader->FindProperty(id); }

  void SetFloat(PropertyId id, float value) { values.SetFloat(id, value); }
  void SetColor(PropertyId id, Color value) { values.SetColor(id, value); }
  template <FloatVector V>
  void SetVector(PropertyId id, V value) {
    values.SetVector(id, value);
  }
  void SetMatrix(PropertyId id, const Mat4& value) { values.SetMatrix(id, value); }
  void SetTexture(PropertyId id, Ref<Texture> value) { values.SetTexture(id, value); }

  // What is not set reads as the shader's default, or else as zero.
  float GetFloat(PropertyId id) const { return GetVector(id).x; }
  Color GetColor(PropertyId id) const { return Color(GetVector(id)); }
  Vec4 GetVector(PropertyId id) const;
  Ref<Texture> GetTexture(PropertyId id) const { return values.GetTexture(id); }
  const PropertySet& Values() const { return values; }

  void SetKeyword(std::string_view keyword, bool on = true);
  bool HasKeyword(std::string_view keyword) const { return keywordSet.Has(keyword); }
  const KeywordSet& Keywords() const { return keywordSet; }

  /// `queue` if it is set, or else that of the shader under the keywords now on.
  int Queue() const;

  void OnCreate() override;

  Ref<Shader> shader;
  std::optional<int> queue;

 private:
  void ReadProperties(const Node& node, ValueReader& reader);

  PropertySet values;
  std::vector<std::string> keywords;
  KeywordSet keywordSet;
};

}  // namespace engine
