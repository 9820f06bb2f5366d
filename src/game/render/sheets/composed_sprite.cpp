/*
 * Draws an object's subtree into a texture shared by all composed sprites, then copies the middle
 * of it to a rectangle of a `SpriteComposer`'s sheet. `Draw` finds or renews that rectangle, sizes
 * the shared texture, records the parts through `RecursiveDraw`, and executes the recording unless
 * its reads match those of the last picture. Parts only append to the command buffer, so the sheet
 * stays untouched until `Draw` runs it. The textures, the buffer and the filter materials are
 * static, so one `Draw` must finish before another begins.
 */
#include "game/render/sheets/composed_sprite.h"

#include <array>
#include <bit>
#include <cmath>

#include "engine/core/lifetime.h"
#include "engine/gfx/graphics.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/foundation/meshes/mesh_extensions.h"
#include "game/foundation/meshes/mesh_primitives.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/heroes/look/mono_hero.h"
#include "game/render/shader_id.h"
#include "game/render/sheets/sheet.h"

namespace skerwind {

DECLARE(ComposedSprite) {
  FIELDS(size, pivot, border, pixelsPerUnit, padding, snapping, blitShaders);
  OPERATIONS(SetDirty, MaybeRedraw, Draw);
}
DECLARE(ComposedSpriteInitializer) {}
DECLARE(SpriteRenderProxy) {}
DECLARE(SpriteRenderReference) { FIELDS(reference, count, width, offset, extraCount); }
DECLARE(AgentRecursiveSprite) { FIELDS(material); }

namespace {

// Zero gives 1, and a power of two stays as it is: 132 becomes 256, 256 stays 256.
int NextPowerOfTwo(int n) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(n))); }

}  // namespace

Ref<Mesh> SpriteMeshDictionary::GetMesh(Ref<Sprite> sprite) {
  if (!sprite) return {};
  auto& [owner, mesh] = meshDict[sprite.Get()];
  // The key is a bare pointer, so the entry also keeps the sprite it was made for. When the same
  // address later belongs to another sprite, the mesh is made again instead of showing the old
  // shape.
  if (!mesh || owner != sprite) {
    owner = sprite;
    mesh = MeshExtensions::GetMesh(*sprite);
  }
  return mesh;
}

Rect ComposedSprite::rect() const { return Rect(-pivot * size, size); }

// A rectangle from (-10.5, -3) to (10, 5) widens to (-11, -3) to (10, 5), which gives size (21, 8)
// and pivot (11/21, 3/8). An axis of zero size gets pivot 0 in place of a division by zero.
void ComposedSprite::SetRect(const Rect& value) {
  const Vec2 min(FloorToInt(value.Min())), max(CeilToInt(value.Max()));
  size = max - min;
  pivot = Vec2(size.x != 0 ? -min.x / size.x : 0, size.y != 0 ? -min.y / size.y : 0);
}

Ref<Sprite> ComposedSprite::sprite() {
  if (!currentSprite || dirty) {
    const ScopedProfiler profile("ComposedSprite.Draw");
    Draw();
  }
  return currentSprite;
}

void ComposedSprite::MaybeRedraw() {
  if (currentSprite) Draw();
}

// Height comes first here, but width comes first in `RenderTexture::Create`. The buffer is made
// along with the textures, so `Grow` can take an existing `renderTexture` as proof that all three
// exist.
void ComposedSprite::Initialize(int height, int width) {
  renderTexture = RenderTexture::Create(width, height, DepthBuffer::WithStencil);
  blitTexture = RenderTexture::Create(width, height, DepthBuffer::WithStencil);
  buffer = std::make_unique<CommandBuffer>();
}

void ComposedSprite::Grow(Vec2Int needed) {
  if (!renderTexture) Initialize(512, 512);
  if (renderTexture->Width() >= needed.x && renderTexture->Height() >= needed.y) return;
  // Each axis keeps the larger value, so the shared texture never shrinks: 512 x 512 asked for
  // 1024 x 256 becomes 1024 x 512.
  const Vec2Int grown = glm::max(needed, renderTexture->Size());
  DestroyNow(renderTexture);
  DestroyNow(blitTexture);
  renderTexture = RenderTexture::Create(grown.x, grown.y, DepthBuffer::WithStencil);
  blitTexture = RenderTexture::Create(grown.x, grown.y, DepthBuffer::WithStencil);
}

void ComposedSprite::FindComposer() {
  spriteComposer = SpriteComposer::For(this);
  if (!spriteComposer) spriteComposer = sceneObject->AddComponent<SpriteComposer>();
}

void ComposedSprite::Allocate() {
  spriteComposer->GetRect(innerRect, outerRect, static_cast<int>(size.x), static_cast<int>(size.y),
                          padding, snapping);
}

void ComposedSprite::Draw() {
  if (sceneObject->IsTemplate()) return;

  if (spriteComposer) {
    // The sprite object outlives redraws and takes its border when it is created, so a changed
    // border must drop it just as a changed size does.
    if (innerRect.Size() != rect().Size() || (currentSprite && currentSprite->Border() != border)) {
      spriteComposer->ReturnRect(outerRect);
      currentSprite = {};
      Allocate();
    }
  } else {
    FindComposer();
    Allocate();
  }

  Grow({NextPowerOfTwo(static_cast<int>(outerRect.width)),
        NextPowerOfTwo(static_cast<int>(outerRect.height))});

  // The middle of the shared texture must show the middle of `outerRect`, which snapping can shift
  // away from the sprite's own. With size 128, padding 2, snapping 4 and an area starting at 0,
  // the sprite covers 4 to 132 and the area 0 to 134. The centres are 68 and 67, so the view moves
  // by -1 pixel.
  const Vec2 centre = rect().Center() + (outerRect.Center() - innerRect.Center());
  const Vec2 half = Vec2(renderTexture->Size()) / 2.0f;
  const Vec2 low = (centre - half) / pixelsPerUnit, high = (centre + half) / pixelsPerUnit;
  const Mat4 projection = Ortho(low.x, high.x, low.y, high.y, -10, 10) * transform->WorldToLocal();

  buffer->SetProjection(projection);
  buffer->SetTarget(renderTexture);
  // Only the middle that the sheet takes is cleared, a small part of the shared texture: a full
  // clear of it was most of the driver's work for a figure. Filters read all of it.
  std::optional<Rect> cleared;
  if (blitShaders.empty()) {
    const PixelRect middle = SpriteComposer::MiddleOf(renderTexture->Size(), outerRect);
    cleared = Rect(float(middle.x), float(middle.y), float(middle.width), float(middle.height));
  }
  buffer->ClearTarget(Color(0, 0, 0, 0), cleared);
  RecursiveDraw(transform, *buffer, kIdentity);
  // The middle is cleared before it is drawn, so drawing that reads all that the last drawing of
  // this rectangle read gives the picture that the sheet holds there already, unless something
  // else has written into the sheet since.
  DrawReads reads;
  if (cleared) {
    reads = buffer->Reads();
    reads.push_back(spriteComposer->OwnPicturesSince());
    if (const Ref<PixelTexture> sheet = spriteComposer->Texture()) {
      reads.push_back(uint64_t(sheet->Id().slot) << 32 | sheet->Id().generation);
    }
    const std::array<float, 4> rectangle{outerRect.x, outerRect.y, outerRect.width,
                                         outerRect.height};
    for (const float side : rectangle) reads.push_back(std::bit_cast<uint32_t>(side));
    if (currentSprite && reads == drawnReads) {
      // The buffer is shared, so the skipped recording has to go, or the next composed sprite
      // would add its own commands to it.
      buffer->Clear();
      dirty = false;
      return;
    }
  }
  // Until the new picture is on the sheet, no reads describe what the sheet holds.
  drawnReads.clear();
  buffer->Execute();
  buffer->Clear();

  // Each pass reads `renderTexture` and writes `blitTexture`. The swap then makes the result the
  // input of the next filter, so the copy to the sheet below can use `renderTexture` after any
  // number of passes.
  for (const Ref<Shader>& shader : blitShaders) {
    if (!shader) continue;
    Ref<Material>& material = blitMaterials[shader.Get()];
    if (!material) material = Material::Create(shader);
    Graphics::Blit(renderTexture, blitTexture, material);
    std::swap(renderTexture, blitTexture);
  }

  spriteComposer->DrawOnRect(outerRect, renderTexture);
  drawnReads = std::move(reads);

  // A redraw in the same rectangle changes only the pixels underneath, so holders of the existing
  // sprite see the new picture without asking again.
  if (!currentSprite) {
    currentSprite =
        Sprite::Create(spriteComposer->Texture(), innerRect, pivot, pixelsPerUnit, border);
    currentSprite->SetName(sceneObject->Name());
  }
  dirty = false;
}

void ComposedSprite::RecursiveDraw(Ref<Transform> t, CommandBuffer& buffer, const Mat4& matrix) {
  const int count = t->ChildCount();
  for (int i = 0; i < count; ++i) {
    const Ref<Transform> child = t->Child(i);
    if (child->sceneObject->IsActiveSelf()) RecursiveDraw(child, buffer, matrix);
  }
  // The proxy has to be added before the lookup below, which finds it as the object's
  // `ISpritePart`. The active state is tested only for children, so the `t` first passed in is
  // drawn even when inactive.
  if (t->GetComponent<SpriteRenderer>()) GetOrAddComponent<SpriteRenderProxy>(t);
  if (const Ref<ISpritePart> part = t->GetComponent<ISpritePart>()) part->Draw(buffer, matrix);
}

void ComposedSprite::OnDestroy() {
  if (spriteComposer) spriteComposer->ReturnRect(outerRect);
  if (currentSprite) Destroy(currentSprite);
}

void SpriteRenderProxy::Draw(CommandBuffer& buffer, const Mat4& matrix) {
  if (!sr) sr = GetComponent<SpriteRenderer>();
  if (!sr || !sr->IsEnabled() || !sr->sprite) return;
  block.SetColor(ShaderId::colorId, sr->color);
  block.SetTexture(ShaderId::mainTexId, sr->sprite->GetTexture());
  Ref<Material> material = sr->GetMaterial();
  if (!material) material = Material::Shared("sprite");
  buffer.DrawMesh(SpriteMeshDictionary::GetMesh(sr->sprite), matrix * sr->transform->LocalToWorld(),
                  material, block, 0);
}

void SpriteRenderReference::Draw(CommandBuffer& buffer, const Mat4& matrix) {
  const int n = count + extraCount;
  if (n < 1 || !reference) return;
  // Without a count of its own a row has nothing to space by, so the copies share its slots.
  const float slots = count > 0 ? static_cast<float>(count) : static_cast<float>(n);
  const float step = width * slots / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    // `slots` cancels out, leaving `-width * (offset + i) / n`. With width 1, offset 0.5 and 4
    // copies, they stand at -0.125, -0.375, -0.625 and -0.875.
    const float dx = -(step * ((offset + static_cast<float>(i)) / slots));
    // `WorldToLocal` of the reference cancels its own placement, so the copy lands at this object
    // plus `dx`. The reference must not contain this object, or the drawing would recurse without
    // end.
    const Mat4 m = matrix * transform->LocalToWorld() * TranslationMatrix(Vec3(dx, 0, 0)) *
                   reference->WorldToLocal();
    ComposedSprite::RecursiveDraw(reference, buffer, m);
  }
}

void AgentRecursiveSprite::Draw(CommandBuffer& buffer, const Mat4& matrix) {
  if (!monoHero) monoHero = GetComponentInParentIncludingInactive<MonoHero>(this);
  if (!monoHero || !material) return;
  buffer.DrawMesh(MeshPrimitives::Quad(), matrix * transform->LocalToWorld(), material,
                  monoHero->agentBlock, 0);
}

}  // namespace skerwind
