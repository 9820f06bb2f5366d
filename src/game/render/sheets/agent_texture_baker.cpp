/*
 * Draws an agent and its active descendants off-screen, then blits the picture into the caller's
 * texture. Draw sets up the view and RecursiveDraw records the meshes into a command buffer, so
 * nothing is rendered until Execute. The buffer and the intermediate target are made on the first
 * call and reused, so the target's size comes from the first texture.
 */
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
    // Twice the size on each side gives four drawn pixels for each final one, which the blit
    // brings down.
    drawTex = RenderTexture::Create(tex->Width() * 2, tex->Height() * 2, DepthBuffer::WithStencil);
  }
  buffer->Clear();
  const float w = static_cast<float>(drawTex->Width()), h = static_cast<float>(drawTex->Height());
  // The half width follows the target's aspect so that the agent is not stretched: bottom 0 and
  // top 2 on a 128 by 64 target give 2, a view 4 wide and 2 high.
  const float half = (top - bottom) * 0.5f * (w / h);
  const Mat4 projection = Ortho(-half, half, bottom, top, 10, -10);
  const Ref<Transform> at = agent->transform;
  // Undoing the agent's position and rotation gives the same framing wherever it stands. The scale
  // is left at 1 here, so the agent's own scale still shows.
  const Mat4 m = ViewMatrix() * Inverse(Trs(at->Position(), at->Rotation(), Vec3(1)));

  // Both keyword switches are recorded along with the draws, so the keyword is off just while
  // these meshes are drawn.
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

// The matrix m goes from world to view and passes down unchanged, because each renderer multiplies
// in its own full local-to-world matrix. An inactive child is skipped with its whole subtree,
// while the root is drawn without that check.
void AgentTextureBaker::RecursiveDraw(Ref<Transform> t, CommandBuffer& buffer, const Mat4& m) {
  const Ref<SpriteRenderer> renderer = t->GetComponent<SpriteRenderer>();
  if (renderer && renderer->sprite) {
    const Ref<Sprite>& sprite = renderer->sprite;
    const Ref<Mesh> mesh = SpriteMeshDictionary::GetMesh(sprite);
    const Mat4 matrix = m * renderer->transform->LocalToWorld();
    // The unit's own material: without "_GAME_ON" the unit shaders draw an ordinary sprite mesh,
    // in the hero's colours.
    Ref<Material> material = renderer->GetMaterial();
    if (!material) material = Material::Shared("sprite");
    if (const Ref<BatchedSprite> batched = t->GetComponent<BatchedSprite>()) {
      PropertySet& block = batched->EditBlock();
      const Color c = renderer->color;
      // The batched quad's vertex colour is the renderer's colour with blue (the damage) taken
      // as 0; the shader adds this to the sprite mesh's white.
      block.SetVector(uvId, Vec4(c.r - 1, c.g - 1, -1, c.a - 1));
      Ref<Texture> parts;
      if (const Ref<SpriteAnimator> animator = batched.As<SpriteAnimator>()) {
        animator->UpdateSprite2();
        if (animator->sprite2) {
          parts = animator->sprite2->GetTexture();
          block.SetVector(partTexTexelSizeId, Vec4(parts->TexelSize(), 0, 0));
        }
      }
      block.SetVector(mainTexTexelSizeId, Vec4(sprite->GetTexture()->TexelSize(), 0, 0));
      // The textures go into a copy, so they do not stay behind in the sprite's own block; the
      // vectors set above do.
      PropertySet properties = block;
      properties.SetTexture(ShaderId::mainTexId, sprite->GetTexture());
      if (parts) properties.SetTexture("_PartTex", parts);
      buffer.DrawMesh(mesh, matrix, material, properties, 0);
    } else {
      PropertySet properties;
      properties.SetTexture(ShaderId::mainTexId, sprite->GetTexture());
      properties.SetColor(ShaderId::colorId, renderer->color);
      buffer.DrawMesh(mesh, matrix, material, properties, 0);
    }
  }
  if (const Ref<MeshRenderer> meshRenderer = t->GetComponent<MeshRenderer>()) {
    if (const Ref<MeshFilter> filter = t->GetComponent<MeshFilter>(); filter && filter->mesh) {
      buffer.DrawMesh(filter->mesh, m * meshRenderer->transform->LocalToWorld(),
                      meshRenderer->GetMaterial(), meshRenderer->properties, 0);
    }
  }
  const int count = t->ChildCount();
  for (int i = 0; i < count; ++i) {
    const Ref<Transform> child = t->Child(i);
    if (child->sceneObject->IsActiveSelf()) RecursiveDraw(child, buffer, m);
  }
}

}  // namespace skerwind
