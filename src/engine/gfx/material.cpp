/*
 * Ties a shader to property values and keywords, and falls back to what the shader declares where
 * the material sets nothing. Keywords are held twice: as names, which are a declared field, and as
 * a set, which lookups use. `OnCreate` fills the set from the names, and `SetKeyword` writes the
 * names back from the set, so the two agree.
 */
#include "engine/gfx/material.h"

#include "engine/content/assets.h"
#include "engine/content/value_reader.h"
#include "engine/core/type_of.h"
#include "engine/gfx/shader_globals.h"

namespace engine {

DECLARE(Material) {
  FIELDS(shader, queue, keywords, values);
  declare.Shorthand("properties", &Material::ReadProperties);
}

Ref<Material> Material::Create(Ref<Shader> shader) {
  const Ref<Material> material = CreateAsset<Material>(shader->Name());
  material->shader = shader;
  return material;
}

Ref<Material> Material::Shared(const std::string& shaderName) {
  static std::map<std::string, Ref<Material>> materials;
  // The first use of a name leaves an empty reference here, which the next line fills; an entry
  // that lost its shader is made anew.
  Ref<Material>& material = materials[shaderName];
  if (!material || !material->shader) material = Create(Assets::Get<Shader>(shaderName));
  return material;
}

void Material::OnCreate() {
  for (const std::string& keyword : keywords) keywordSet.Set(keyword);
}

void Material::ReadProperties(const Node& node, ValueReader& reader) {
  // The shader's declaration decides how each value is read, so it has to be there first.
  if (!shader) node.Fail("a material names its shader before its properties");
  for (const auto& [key, value] : node.Entries()) {
    const ShaderProperty* property = shader->FindProperty(key.Text());
    if (!property) key.Fail(fmt::format("'{}' declares no {}", shader->Name(), key.Text()));
    if (property->type == PropertyType::Float) {
      SetFloat(property->id, value.Float());
    } else if (property->type == PropertyType::Texture) {
      SetTexture(property->id, reader.Read<Ref<Texture>>(value));
    } else {
      SetColor(property->id, reader.Read<Color>(value));
    }
  }
}

Vec4 Material::GetVector(PropertyId id) const {
  if (const std::optional<Vec4> value = values.FindVector(id)) return *value;
  // `HasProperty` is also false without a shader, which keeps the lookup after it from a null one.
  return HasProperty(id) ? shader->FindProperty(id)->fallback : Vec4(0);
}

void Material::SetKeyword(std::string_view keyword, bool on) {
  if (HasKeyword(keyword) == on) return;
  keywordSet.Set(keyword, on);
  keywords = keywordSet.Names();
}

int Material::Queue() const {
  // Being optional, a queue set to 0 still counts as set.
  if (queue) return *queue;
  return shader ? shader->Settings(0, keywordSet | GlobalKeywords()).queue : kOpaqueQueue;
}

template const Type& TypeOf<Ref<Material>>();

}  // namespace engine
