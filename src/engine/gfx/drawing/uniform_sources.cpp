#include "engine/gfx/drawing/uniform_sources.h"

#include "engine/gfx/shader_globals.h"

namespace engine {
namespace {

/// One texel of `color`, to stand in for a texture that is not there.
GpuTexture& PlainTexture(Color32 color) {
  // Keyed by the colour's four bytes and kept between calls, so each colour is uploaded once. Map
  // entries do not move, so the returned references stay good as others are added.
  static std::map<uint32_t, GpuTexture> textures;
  const auto [place, isNew] =
      textures.try_emplace(std::bit_cast<uint32_t>(color), 1, 1, TextureFormat::Rgba8, 1);
  if (isNew) place->second.Upload(Image(1, 1, color), 0, 1);
  return place->second;
}

Vec4 TexelSizeOf(const Texture* texture) {
  return texture ? Vec4(texture->TexelSize(), Vec2(texture->Size())) : Vec4(1);
}

}  // namespace

Vec4 UniformSources::Vector(PropertyId id) const {
  std::optional<Vec4> value = item.properties ? item.properties->FindVector(id) : std::nullopt;
  if (!value) value = item.material->Values().FindVector(id);
  if (value) return *value;
  // A declared default ends the search, so the view and the globals supply only names that the
  // shader does not declare.
  if (const ShaderProperty* declared = shader.FindProperty(id)) return declared->fallback;
  value = view.FindVector(id);
  return value ? *value : ShaderGlobals().GetVector(id);
}

Mat4 UniformSources::Matrix(PropertyId id) const {
  std::optional<Mat4> value = item.properties ? item.properties->FindMatrix(id) : std::nullopt;
  if (!value) value = item.material->Values().FindMatrix(id);
  if (!value) value = view.FindMatrix(id);
  return value ? *value : ShaderGlobals().GetMatrix(id);
}

const Texture* UniformSources::FindTexture(PropertyId id) const {
  if (item.texture && id == kMainTexId) return item.texture;
  Ref<Texture> texture = item.properties ? item.properties->GetTexture(id) : nullptr;
  if (!texture) texture = item.material->GetTexture(id);
  // A declared texture left unset stays null rather than taking a global one, which lets
  // `BindTexture` use its declared fallback colour.
  if (!texture && !shader.FindProperty(id)) texture = ShaderGlobals().GetTexture(id);
  return texture.Get();
}

void UniformSources::Feed(GpuProgram& program) const {
  using Kind = GpuProgram::Uniform::Kind;
  program.Use();
  for (GpuProgram::Uniform& uniform : program.uniforms) {
    if (uniform.kind == Kind::Texture) {
      BindTexture(uniform.id, uniform.unit);
    } else if (uniform.kind == Kind::Matrix) {
      uniform.Set(Matrix(uniform.id));
    } else if (uniform.texelSizeOf) {
      uniform.Set(TexelSizeOf(FindTexture(*uniform.texelSizeOf)));
    } else {
      uniform.Set(Vector(uniform.id));
    }
  }
}

void UniformSources::BindTexture(PropertyId id, int unit) const {
  const Texture* texture = FindTexture(id);
  if (GpuTexture* onDevice = texture ? texture->OnDevice() : nullptr) {
    return onDevice->Bind(unit, texture->filter, texture->wrap);
  }
  const ShaderProperty* declared = shader.FindProperty(id);
  // A texture with nothing on the device shows as clear, an unset declared one as its fallback,
  // and an undeclared one as gray.
  const Color plain = texture ? kClear : declared ? Color(declared->fallback) : kGray;
  PlainTexture(plain).Bind(unit, TextureFilter::Point, TextureWrap::Clamp);
}

}  // namespace engine
