#include "game/render/sheets/agent_texture_baker.h"

#include "engine/gfx/graphics.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "game/render/shader_id.h"
#include "game/render/sheets/composed_sprite.h"
#include "game/render/units/sprite_animator.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(AgentTextureBaker) { FIELDS(blitMaterial); }

namespace {

const ShaderId uvId("_UV");
const ShaderId partTexTexelSizeId("_PartTex_TexelSize");
const ShaderId mainTexTexelSizeId("_MainTex_TexelSize");

}  // namespace

Mat4 AgentTextureBaker::ViewMatrix() {
  return Inverse(RotationMatrix(FromEuler(0, rotationY, 0) * FromEuler(rotationX, 0, 0)));
}

void AgentTextureBaker::Draw(Ref<Agent> agent, float bottom, float top, Ref<RenderTexture> tex) {
  if (!agent || !tex) return;
  if (!buffer) {
    buffer = std::make_unique<CommandBuffer>();
    drawTex = RenderTexture::Create(tex->Width() * 2, tex->Height() * 2, DepthBuffer::WithStencil);
  }
  buffer->Clear();
  const float w = static_cast<float>(drawTex->Width()), h = static_cast<float>(drawTex->Height());
  const float half = (top - bottom) * 0.5f * (w / h);
  const Mat4 projection = Ortho(-half, half, bottom, top, -10, 10);
  const Ref<Transform> at = agent->transform;
  const Mat4 m = ViewMatrix() * Inverse(Trs(at->Position(), at->Rotation(), Vec3(1)));

  buffer->SetKeyword("_GAME_ON", false);
  buffer->SetProjection(projection);
  buffer->SetTarget(drawTex);
  buffer->ClearTarget(Color(0, 0, 0, 0));
  RecursiveDraw(at, *buffer, m);
  buffer->SetKeyword("_GAME_ON", true);
  buffer->Execute();
  buffer->Clear();
  Graphics::Blit(drawTex, tex, blitMaterial);
}

void AgentTextureBaker::RecursiveDraw(Ref<Transform> t, CommandBuffer& buffer, const Mat4& m) {
  const Ref<SpriteRenderer> renderer = t->GetComponent<SpriteRenderer>();
  if (renderer && renderer->sprite) {
    const Ref<Mesh> mesh = SpriteMeshDictionary::GetMesh(renderer->sprite);
    // Unit materials spread a batched quad in the level's view; in a picture the plain sprite is
    // drawn flat instead.
    const Ref<Material> material = Material::Shared("sprite");
    const Mat4 matrix = m * renderer->transform->LocalToWorld();
    if (const Ref<BatchedSprite> batched = t->GetComponent<BatchedSprite>()) {
      PropertySet properties;
      const Color c = renderer->color;
      properties.SetVector(uvId, Vec4(c.r - 1, c.g - 1, -1, c.a - 1));
      if (const Ref<SpriteAnimator> animator = batched.As<SpriteAnimator>()) {
        animator->UpdateSprite2();
        if (animator->sprite2) {
          const Vec2 texel = animator->sprite2->GetTexture()->TexelSize();
          properties.SetVector(partTexTexelSizeId, Vec4(texel, 0, 0));
        }
      }
      properties.SetVector(mainTexTexelSizeId,
                           Vec4(renderer->sprite->GetTexture()->TexelSize(), 0, 0));
      properties.SetTexture(ShaderId::mainTexId, renderer->sprite->GetTexture());
      properties.SetColor(ShaderId::colorId, kWhite);
      buffer.DrawMesh(mesh, matrix, material, properties, 0);
    } else {
      PropertySet properties;
      properties.SetTexture(ShaderId::mainTexId, renderer->sprite->GetTexture());
      properties.SetColor(ShaderId::colorId, renderer->color);
      buffer.DrawMesh(mesh, matrix, material, properties, 0);
    }
  }
  if (const Ref<MeshRenderer> meshRenderer = t->GetComponent<MeshRenderer>();
      meshRenderer && !t->GetComponent<BatchedSprite>()) {
    if (const Ref<MeshFilter> filter = t->GetComponent<MeshFilter>(); filter && filter->mesh) {
      buffer.DrawMesh(filter->mesh, m * meshRenderer->transform->LocalToWorld(),
                      meshRenderer->GetMaterial());
    }
  }
  const int count = t->ChildCount();
  for (int i = 0; i < count; ++i) {
    const Ref<Transform> child = t->Child(i);
    if (child->sceneObject->IsActiveSelf()) RecursiveDraw(child, buffer, m);
  }
}

}  // namespace skerwind
