/*
 * Exchanges sprites in two ways: by the number at the end of a sprite's name, with the answer kept
 * for each old sprite, or by a random draw of size and image on creation.
 */
#include "game/foundation/variation/sprite_variants.h"

#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "game/foundation/math/array_extensions.h"
#include "game/foundation/variation/part_name.h"

namespace skerwind {

DECLARE(SpriteBank) { FIELDS(allSprites); }
DECLARE(SpriteRandomizer) { FIELDS(sprites, minScale, maxScale); }

Ref<Sprite> SpriteBank::GetReplacement(Ref<Sprite> oldSprite) {
  return GetOrAdd(replacements, oldSprite, [&] {
    constexpr size_t kDigits = 4;
    const std::string_view name = oldSprite->Name();
    if (name.size() < kDigits) Fail("the sprite '{}' has no index in its name", name);
    // A name that ends in "0012" leads to `allSprites[12]`.
    const int index = WholeNumberIn(name, name.substr(name.size() - kDigits));
    return IsValidIndex(allSprites, index) ? allSprites[index] : oldSprite;
  });
}

void SpriteRandomizer::OnCreate() {
  transform->SetLocalScale(Vec3(Random::Range(minScale, maxScale)));
  const int index = Random::Range(0, static_cast<int>(sprites.size()));
  // `at` throws when `sprites` is empty.
  GetComponent<SpriteRenderer>()->sprite = sprites.at(index);
}

}  // namespace skerwind
