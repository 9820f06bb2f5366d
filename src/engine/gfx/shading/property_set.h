#pragma once

#include "engine/gfx/shading/property_id.h"
#include "engine/gfx/texture.h"
#include "engine/math/matrix.h"

namespace engine {

/// Shader values by name. It is a plain value, so whoever is given one keeps a copy. A float, a
/// vector and a colour of one name are the same value. What is not set reads as zero or empty, and
/// a matrix as the identity.
class PropertySet {
 public:
  REFLECT_FIELDS(PropertySet, vectors, textures, matrices);

  void SetFloat(PropertyId id, float value) { SetVector(id, Vec4(value, 0, 0, 0)); }
  void SetColor(PropertyId id, Color value) { SetVector(id, value.ToVec4()); }
  void SetVector(PropertyId id, Vec2 value) { SetVector(id, Vec4(value, 0, 0)); }
  void SetVector(PropertyId id, Vec3 value) { SetVector(id, Vec4(value, 0)); }
  void SetVector(PropertyId id, Vec4 value);
  void SetMatrix(PropertyId id, const Mat4& value);
  /// An empty handle counts as not set.
  void SetTexture(PropertyId id, Ref<Texture> value);

  float GetFloat(PropertyId id) const { return GetVector(id).x; }
  Color GetColor(PropertyId id) const { return Color(GetVector(id)); }
  Vec4 GetVector(PropertyId id) const { return FindVector(id).value_or(Vec4(0)); }
  Mat4 GetMatrix(PropertyId id) const { return FindMatrix(id).value_or(kIdentity); }
  Ref<Texture> GetTexture(PropertyId id) const;

  std::optional<Vec4> FindVector(PropertyId id) const;
  std::optional<Mat4> FindMatrix(PropertyId id) const;

  bool IsEmpty() const { return vectors.empty() && textures.empty() && matrices.empty(); }
  void Clear() { *this = {}; }

  friend bool operator==(const PropertySet&, const PropertySet&) = default;

 private:
  template <class T>
  struct Entry {
    REFLECT_FIELDS(Entry, id, value);
    bool operator==(const Entry&) const = default;

    PropertyId id;
    T value;
  };

  // Each in order of id.
  std::vector<Entry<Vec4>> vectors;
  std::vector<Entry<Ref<Texture>>> textures;
  std::vector<Entry<std::array<Vec4, 4>>> matrices;
};

}  // namespace engine
