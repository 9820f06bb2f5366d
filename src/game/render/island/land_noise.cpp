#include "game/render/island/land_noise.h"

#include "engine/gfx/gpu/gpu.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/shader_globals.h"

namespace skerwind {
namespace {

/// The cells along each side, as land_noise.glsl has them, and two texels a cell.
constexpr int kCells = 512;

Ref<RenderTexture>& Lattice() {
  static Ref<RenderTexture> lattice;
  return lattice;
}

}  // namespace

void PublishLandNoise() {
  Ref<RenderTexture>& lattice = Lattice();
  if (!lattice && Gpu::IsAttached()) {
    lattice = RenderTexture::Create(kCells * 2, kCells, DepthBuffer::None, TextureFormat::Rgba8);
    lattice->filter = TextureFilter::Point;
    Graphics::Blit({}, lattice, Material::Shared("noise_lattice"));
  }
  if (lattice) ShaderGlobals().SetTexture("_NoiseLattice", lattice);
}

}  // namespace skerwind
