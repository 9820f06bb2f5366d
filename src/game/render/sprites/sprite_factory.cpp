#include "game/render/sprites/sprite_factory.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/foundation/math/extra_math.h"

namespace skerwind {
namespace {

constexpr float kMargin = 2;  ///< Pixels read beyond each rectangle's right and top edges.

}  // namespace

DECLARE(SpriteFactory) { FIELDS(cameraRef, canvas, height, width); }

void SpriteFactory::OnCreate() {
  if (!cameraRef) cameraRef = GetComponent<Camera>();
  if (!canvas) canvas = GetComponentInChildren<Canvas>(Inactive::Include);
}

void SpriteFactory::Render(std::span<const Ref<FactorySprite>> sprites) {
  if (sprites.empty()) return;
  Rect bigRect = sprites.front()->spriteRect();
  for (const Ref<FactorySprite>& sprite : sprites)
    bigRect = ExtraMath::Encapsulate(bigRect, sprite->spriteRect());
  RenderRect(bigRect);
  for (const Ref<FactorySprite>& sprite : sprites) sprite->UpdateSprite();
}

void SpriteFactory::RenderRect(Rect rect) {
  if (!cameraRef || !rendTex || !tex) return;
  Canvas::UpdateAll();
  cameraRef->Render();
  rect.width += kMargin;
  rect.height += kMargin;
  // Our read-back counts rows from the bottom, as the atlas does, so the same rows arrive when read
  // at the rectangle's own bottom edge. Whatever lies beyond the texture is left out.
  const Rect inside = rect.Intersection(Rect(kZero2, Vec2(rendTex->Size())))
                          .Intersection(Rect(kZero2, Vec2(tex->Size())));
  if (inside.width < 1 || inside.height < 1) return;
  tex->Paste(rendTex->Read(inside), TruncateToInt(inside.x), TruncateToInt(inside.y));
}

Routine<> SpriteFactory::RenderEnumerator() {
  cameraRef->orthographic = true;
  cameraRef->orthographicSize = static_cast<float>(height / 2);
  co_yield NextFrame{};

  std::vector<Ref<FactorySprite>> sprites = GetComponentsInChildren<FactorySprite>();
  if (sprites.empty()) co_return;
  Rect bigRect = sprites.front()->spriteRect();
  for (const Ref<FactorySprite>& sprite : sprites)
    bigRect = ExtraMath::Encapsulate(bigRect, sprite->spriteRect());
  width = NextPowerOfTwo(std::max(1, TruncateToInt(bigRect.XMax())));

  if (!rendTex || rendTex->Height() != height || rendTex->Width() != width) {
    // 24 bits of depth; our targets carry it with the stencil that masked elements draw into.
    rendTex = RenderTexture::Create(width, height, DepthBuffer::WithStencil);
    cameraRef->targetTexture = rendTex;
  }
  if (!tex)
    tex = PixelTexture::Create(width, height);
  else if (tex->Width() != width || tex->Height() != height)
    tex->SetImage(Image(width, height));
  co_yield NextFrame{};

  const int frame = Time::Frame();
  while (Time::Frame() == frame) co_yield NextFrame{};
  Render(sprites);
  co_yield NextFrame{};
}

DECLARE(FactorySprite) { FIELDS(pixelsPerUnit); }

Ref<RectTransform> FactorySprite::rectTransform() {
  if (!_rectTransform) _rectTransform = GetComponent<RectTransform>();
  return _rectTransform;
}

Ref<SpriteFactory> FactorySprite::spriteFactory() {
  if (!_spriteFactory) _spriteFactory = GetComponentInParent<SpriteFactory>(Inactive::Include);
  return _spriteFactory;
}

Rect FactorySprite::spriteRect() {
  const Ref<RectTransform> element = rectTransform();
  const Ref<Canvas> canvas = spriteFactory()->canvas;
  const Rect local = element->GetRect();
  const auto toCanvas = [&](Vec2 corner) {
    return Vec2(canvas->transform->InverseTransformPoint(element->TransformPoint({corner, 0})));
  };
  const Vec2 min = toCanvas(local.Min());
  const Vec2 max = toCanvas(local.Max());
  // Half the canvas's size in pixels: the factory's camera shows one canvas unit as one pixel, so
  // the corners, measured from the canvas's middle, come out in the atlas's pixels.
  const Vec2 half = canvas->GetRect().Size() * canvas->ScaleFactor() / 2.0f;
  return {min + half, max - min};
}

void FactorySprite::Redraw() {
  const Ref<FactorySprite> self = this;
  spriteFactory()->Render(std::span(&self, 1));
}

void FactorySprite::UpdateSprite() {
  const Ref<SpriteFactory> factory = spriteFactory();
  sprite = Sprite::Create(factory->tex, spriteRect(), rectTransform()->Pivot(), pixelsPerUnit);
}

}  // namespace skerwind
