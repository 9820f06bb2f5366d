#include "game/render/island/land_noise.h"

#include <limits>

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

/// Texels a unit of the turf's noises: read within a layer by the device, they then keep to the
/// worked ones within a 150th (content/shaders/land.shader).
constexpr float kTurfTexels = 32;
/// Units of ground baked round the voxels on every side.
constexpr float kTurfMargin = 0.5f;
/// On while the turf's noises are baked round the island.
constexpr std::string_view kTurfBakedKeyword = "_TURF_BAKED";

struct TurfBake {
  Ref<RenderTexture> texture;
  Vec2 corner{0};  ///< Of the first texel's outer corner, in x and z.
};

TurfBake& Turf() {
  static TurfBake bake;
  return bake;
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

void PublishTurfNoise(const Mat4& voxelToWorld, Vec3Int size) {
  if (!Gpu::IsAttached()) return WithdrawTurfNoise();
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 at(corner & 1 ? size.x : 0, corner & 2 ? size.y : 0, corner & 4 ? size.z : 0);
    const Vec3 world = Vec3(voxelToWorld * Vec4(at, 1));
    low = glm::min(low, Vec2(world.x, world.z));
    high = glm::max(high, Vec2(world.x, world.z));
  }
  // Whole texels from a corner on the texels' own grid, so that an island baked again in the same
  // place reads the same bytes.
  const Vec2 first = glm::floor((low - kTurfMargin) * kTurfTexels);
  const Vec2Int texels = Vec2Int(glm::ceil((high + kTurfMargin) * kTurfTexels) - first);
  if (texels.x < 1 || texels.y < 1 || texels.x > Gpu::MaxTextureSize() ||
      texels.y > Gpu::MaxTextureSize())
    return WithdrawTurfNoise();
  TurfBake& bake = Turf();
  const Vec2 corner = first / kTurfTexels;
  if (!bake.texture || bake.texture->Size() != texels || bake.corner != corner) {
    if (!bake.texture || bake.texture->Size() != texels) {
      // One island's ground at a time: the last one's texture goes.
      Destroy(bake.texture);
      bake.texture =
          RenderTexture::Create(texels.x, texels.y, DepthBuffer::None, TextureFormat::Rgba8);
    }
    bake.corner = corner;
    PublishLandNoise();
    const Ref<Material> baker = Material::Shared("turf_noise");
    baker->SetVector("_TurfNoiseBake", Vec4(corner, 1.0f / kTurfTexels, 0));
    Graphics::Blit({}, bake.texture, baker);
  }
  ShaderGlobals().SetTexture("_TurfNoiseTex", bake.texture);
  ShaderGlobals().SetVector("_TurfNoiseArea", Vec4(corner, kTurfTexels / Vec2(texels)));
  GlobalKeywords().Set(kTurfBakedKeyword, true);
}

void WithdrawTurfNoise() { GlobalKeywords().Set(kTurfBakedKeyword, false); }

}  // namespace skerwind
