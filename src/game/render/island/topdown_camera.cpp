/*
 * Renders the island from above into a square texture on first entry, then publishes that texture
 * as a shader global on each entry. The camera stays disabled and draws just when Render is called
 * by hand. First entry must therefore come before publishing, and destruction releases the
 * texture.
 */
#include "game/render/island/topdown_camera.h"

#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/shader_globals.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/render/island/ao_baker.h"
#include "game/world/wind/wind.h"

namespace skerwind {

DECLARE(TopdownCamera) { FIELDS(shader, blitShader); }

Routine<GenInfo> TopdownCamera::OnIslandFirstEnter(Ref<Island> owner) {
  // The camera stands at the top of the wind's field and frames the voxel space's corner grid;
  // both span the corners, one more than the cells, which is what an island without them falls
  // back on.
  const Vec3 corners = owner->size + Vec3(1);
  const float height = owner->wind && owner->wind->Size().y > 0 ? owner->wind->Size().y : corners.y;
  const float width = owner->vavuvOpace ? owner->vavuvOpace->vavuvOize.x : corners.x;
  cameraRef = GetComponent<Camera>();
  if (!cameraRef) cameraRef = sceneObject->AddComponent<Camera>();
  cameraRef->transform->SetLocalPosition(Vec3(0, height, 0));
  cameraRef->transform->SetEuler(Vec3(90, 0, 0));
  cameraRef->SetEnabled(false);
  cameraRef->clear = CameraClear::Color;
  cameraRef->backgroundColor = kClearColor;
  cameraRef->cullingMask = LayerMask::Named("Modules") | LayerMask::Named("Houses");
  cameraRef->orthographic = true;
  // The orthographic size is half the view's height, and the square target makes the width equal
  // to it. An island 16 cells wide with no voxel space has 17 corners, giving 8.5.
  cameraRef->orthographicSize = width * 0.5f;
  rendTex = RenderTexture::Create(kPictureSize, kPictureSize, DepthBuffer::WithStencil);
  cameraRef->targetTexture = rendTex;
  cameraRef->replacementShader = shader;
  co_yield {"TopDownCamera"};

  // The occlusion variables must be set before Render: the picture is taken once, so later values
  // would not reach it.
  if (owner->aoBaker)
    owner->aoBaker->ApplyShaderVariables();
  else if (const Ref<AoBaker> baker = owner->sceneObject->GetComponentInChildren<AoBaker>()) {
    baker->ApplyShaderVariables();
  }
  cameraRef->Render();
  co_yield {"TopDownCamera"};
}

void TopdownCamera::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
  if (!blitMaterial && blitShader) blitMaterial = Material::Create(blitShader);
  Graphics::Blit(source, destination, blitMaterial);
}

Routine<GenInfo> TopdownCamera::OnIslandEnter(Ref<Island>) {
  ShaderGlobals().SetTexture("_TopdownTex", rendTex);
  co_yield {"TopdownCamera"};
}

void TopdownCamera::OnIslandDestroyEntered(Ref<Island>) {
  if (!rendTex) return;
  // The camera lets go of the texture before it is destroyed. Clearing rendTex afterwards makes a
  // second call return at once.
  if (cameraRef) cameraRef->targetTexture = {};
  rendTex->Release();
  Destroy(rendTex);
  rendTex = {};
}

}  // namespace skerwind
