/*
 * Keeps each kind of value in a vector sorted by id. Reads and writes both go through `PlaceOf`,
 * which tells where an id is or would belong: `Find` then checks for a match, and `FindOrAdd`
 * inserts at that place, which keeps the order.
 */
#include "engine/gfx/shading/property_set.h"

namespace engine {
namespace {

/// Most sets hold a handful of values, where a walk from the front takes fewer steps than halving.
constexpr size_t kWalkedUpTo = 8;

// Gives the first entry whose id is not below `id`. Among ids 2, 5 and 9, seeking 5 gives the
// second, 6 the third and 10 the end.
auto PlaceOf(auto& entries, PropertyId id) {
  if (entries.size() <= kWalkedUpTo) {
    auto place = entries.begin();
    while (place != entries.end() && place->id < id) ++place;
    return place;
  }
  return std::lower_bound(entries.begin(), entries.end(), id,
                          [](const auto& entry, PropertyId sought) { return entry.id < sought; });
}

const auto* Find(const auto& entries, PropertyId id) {
  const auto place = PlaceOf(entries, id);
  return place != entries.end() && place->id == id ? &place->value : nullptr;
}

// The reference points into the vector, so it holds only until the next insertion.
auto& FindOrAdd(auto& entries, PropertyId id) {
  auto place = PlaceOf(entries, id);
  if (place == entries.end() || place->id != id) place = entries.insert(place, {id, {}});
  return place->value;
}

}  // namespace

void PropertySet::SetVector(PropertyId id, Vec4 value) { FindOrAdd(vectors, id) = value; }
void PropertySet::SetTexture(PropertyId id, Ref<Texture> value) { FindOrAdd(textures, id) = value; }

void PropertySet::SetMatrix(PropertyId id, const Mat4& value) {
  // Stored as four vectors, which `FindMatrix` puts together again in the same order.
  FindOrAdd(matrices, id) = {value[0], value[1], value[2], value[3]};
}

Ref<Texture> PropertySet::GetTexture(PropertyId id) const {
  const Ref<Texture>* texture = Find(textures, id);
  return texture ? *texture : nullptr;
}

std::optional<Vec4> PropertySet::FindVector(PropertyId id) const {
  const Vec4* vector = Find(vectors, id);
  return vector ? std::optional(*vector) : std::nullopt;
}

std::optional<Mat4> PropertySet::FindMatrix(PropertyId id) const {
  const auto* columns = Find(matrices, id);
  if (!columns) return std::nullopt;
  return Mat4((*columns)[0], (*columns)[1], (*columns)[2], (*columns)[3]);
}

}  // namespace engine
