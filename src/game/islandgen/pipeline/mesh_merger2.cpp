#include "game/islandgen/pipeline/mesh_merger2.h"

#include <map>
#include <unordered_map>

#include "engine/core/clone.h"
#include "engine/core/layers.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/texture.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/foundation/threads/side_by_side.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"

namespace skerwind {

DECLARE(MeshMerger2) {
  FIELDS(srcMaterial, overrideMaterial, keywords, processOn, cullTriangles, tangentMode,
         invertTriangles, invertBounds, mesh, stencil, depthFirst, splitByKind);
}

DECLARE(IslandMeshes) { FIELDS(grassMesh, cliffMesh); }

namespace {

/// Derived materials, by the merger's place among its siblings: shared by every island.
std::unordered_map<int, Ref<Material>>& MaterialDict() {
  static std::unordered_map<int, Ref<Material>> dict;
  return dict;
}

/// The depth copies' materials, by the material that each copy draws the depth of.
std::unordered_map<const Material*, Ref<Material>>& DepthMaterialDict() {
  static std::unordered_map<const Material*, Ref<Material>> dict;
  return dict;
}

/// The materials that shade one kind of land, by the material that they are made from and the
/// keyword that names the kind.
std::map<std::pair<const Material*, std::string>, Ref<Material>>& KindMaterialDict() {
  static std::map<std::pair<const Material*, std::string>, Ref<Material>> dict;
  return dict;
}

/// The texels along one side of a texture of `size` that reads between `low` and `high` (in texels)
/// may take: those within `reach` of them, half a texel where the device blends its neighbours.
template <class Visit>
void TexelsAlong(float low, float high, float reach, int size, TextureWrap wrap,
                 const Visit& visit) {
  const float first = std::floor(low - reach), last = std::floor(high + reach);
  if (!(last - first < static_cast<float>(size) + 2.0f) || !(std::abs(first) < 1e6f)) {
    // Across the whole texture, far out, or coordinates that are no numbers.
    for (int i = 0; i < size; ++i) visit(i);
    return;
  }
  for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i) {
    int at = std::clamp(i, 0, size - 1);
    if (wrap == TextureWrap::Repeat) {
      at = (i % size + size) % size;
    } else if (wrap == TextureWrap::Mirror) {
      const int m = (i % (2 * size) + 2 * size) % (2 * size);
      at = m < size ? m : 2 * size - 1 - m;
    }
    // Clamped or wrapped texels may repeat; visiting one twice changes no verdict.
    visit(at);
  }
}

std::vector<Ref<MeshFilter>> PartsDrawnWith(const Module& module, const Ref<Material>& material) {
  std::vector<Ref<MeshFilter>> parts;
  for (const Ref<MeshFilter>& filter : module.meshFilters) {
    if (!filter || !filter->mesh) continue;
    const Ref<MeshRenderer> renderer = filter->GetComponent<MeshRenderer>();
    if (renderer && renderer->GetMaterial() == material) parts.push_back(filter);
  }
  return parts;
}

Color32 Sample(const Image& image, Vec2 uv) {
  const float x = uv.x * image.width - 0.5f, y = uv.y * image.height - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const auto at = [&](int px, int py) {
    px = std::clamp(px, 0, image.width - 1);
    py = std::clamp(py, 0, image.height - 1);
    return Vec4(image.pixels[px + py * image.width].r, image.pixels[px + py * image.width].g,
                image.pixels[px + py * image.width].b, image.pixels[px + py * image.width].a);
  };
  const Vec4 value = glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx),
                              glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
  return Color32(static_cast<uint8_t>(value.x), static_cast<uint8_t>(value.y),
                 static_cast<uint8_t>(value.z), static_cast<uint8_t>(value.w));
}

/// A module part as a merge places it.
struct Piece {
  Ref<Mesh> mesh;
  const Geometry* source;
  Mat4 matrix;
  bool flipped;
  size_t vertex;
  size_t index;
};

/// The last merge's parts, gathered and moved off the voxel walls before any were culled, for a
/// merger of the same parts over the same voxels: the island's grass and cliffs, one after the
/// other, merge the same land. Only the last is kept, and it holds no reference to any object.
struct Gathered {
  struct Placed {
    const Geometry* source;
    Mat4 matrix;
    bool flipped;
    size_t vertex;
    size_t index;
    bool operator==(const Placed&) const = default;
  };
  static std::vector<Placed> Of(const std::vector<Piece>& pieces) {
    std::vector<Placed> placed;
    placed.reserve(pieces.size());
    for (const Piece& piece : pieces) {
      placed.push_back({piece.source, piece.matrix, piece.flipped, piece.vertex, piece.index});
    }
    return placed;
  }

  std::vector<Placed> pieces;
  const VavuvOpace* space = nullptr;
  uint64_t normals = 0;  ///< The space's `normalsStamp`.
  Geometry geometry;
};
Gathered& LastGathered() {
  thread_local Gathered last;
  return last;
}

/// Vertices that a thread takes at a time where they are worked out side by side.
constexpr size_t kVerticesARange = 1024;
/// Parts of modules that a thread places at a time.
constexpr size_t kPiecesARange = 16;

}  // namespace

MeshMerger2::SeamNormals::SeamNormals(std::span<const Vec3> positions,
                                      std::span<const Vec3> atCorner)
    : positions(positions),
      atCorner(atCorner),
      cells(std::make_unique_for_overwrite<Cell[]>(positions.size())) {
  while (slots < positions.size() * 2) slots *= 2;
  table = std::make_unique_for_overwrite<int[]>(slots);
  if (positions.empty()) std::fill_n(table.get(), slots, -1);
}

void MeshMerger2::SeamNormals::Locate(size_t begin, size_t end) {
  for (size_t vertex = begin; vertex < end; ++vertex) {
    const Vec3Int cell = CellOf(positions[vertex]);
    cells[vertex] = {cell.x, cell.y, cell.z};
  }
  // The vertices' share of the table, cleared as they are found (with none, the table was cleared
  // as it was made).
  const size_t count = positions.size();
  if (count == 0) return;
  const size_t first = begin * slots / count, last = end == count ? slots : end * slots / count;
  std::fill(table.get() + first, table.get() + last, -1);
}

void MeshMerger2::SeamNormals::Add(size_t vertex) {
  if (atCorner[vertex] == Vec3(0)) return;
  // Those of one cell follow each other from its slot on, in open addressing.
  size_t slot = SlotOf(CellAt(vertex));
  while (table[slot] >= 0) slot = (slot + 1) & (slots - 1);
  table[slot] = static_cast<int>(vertex);
}

Vec3Int MeshMerger2::SeamNormals::CellOf(Vec3 p) {
  return Vec3Int(static_cast<int>(std::floor(p.x / kCell)),
                 static_cast<int>(std::floor(p.y / kCell)),
                 static_cast<int>(std::floor(p.z / kCell)));
}

size_t MeshMerger2::SeamNormals::SlotOf(Vec3Int cell) const {
  const uint64_t hash = (static_cast<uint64_t>(static_cast<uint32_t>(cell.x)) * 73856093u) ^
                        (static_cast<uint64_t>(static_cast<uint32_t>(cell.y)) * 19349663u) ^
                        (static_cast<uint64_t>(static_cast<uint32_t>(cell.z)) * 83492791u);
  return static_cast<size_t>(hash * 0x9E3779B97F4A7C15ull >> 20) & (slots - 1);
}

Vec4 MeshMerger2::SeamNormals::At(size_t vertex) const {
  // Vertices match within 1e-5. On a grid much finer than a triangle and much coarser than that,
  // each finds its matches in its own cell, and in a neighbour only when it lies that close to it.
  constexpr float kMatch = 1e-10f;
  constexpr float kReach = 1e-5f;
  const Vec3 position = positions[vertex];
  const Vec3Int cell = CellAt(vertex);
  std::array<std::array<int, 2>, 3> steps{};
  std::array<int, 3> stepCount{};
  for (int axis = 0; axis < 3; ++axis) {
    steps[axis][stepCount[axis]++] = 0;
    const float low = static_cast<float>(cell[axis]) * kCell;
    if (position[axis] - low < kReach) {
      steps[axis][stepCount[axis]++] = -1;
    } else if (low + kCell - position[axis] < kReach) {
      steps[axis][stepCount[axis]++] = 1;
    }
  }
  Vec3 sum(0);
  for (int a = 0; a < stepCount[0]; ++a) {
    for (int b = 0; b < stepCount[1]; ++b) {
      for (int c = 0; c < stepCount[2]; ++c) {
        const Vec3Int near = cell + Vec3Int(steps[0][a], steps[1][b], steps[2][c]);
        for (size_t slot = SlotOf(near); table[slot] >= 0; slot = (slot + 1) & (slots - 1)) {
          const int other = table[slot];
          if (CellAt(other) == near && SqrLength(positions[other] - position) < kMatch) {
            sum += atCorner[other];
          }
        }
      }
    }
  }
  const float length = Length(sum);
  return length < 1e-5f ? Vec4(0) : Vec4(sum / length, 0);
}

std::vector<Vec4> MeshMerger2::SoftNormalsOf(std::span<const Vec3> positions,
                                             std::span<const Vec3> atCorner) {
  SeamNormals seams(positions, atCorner);
  seams.Locate(0, positions.size());
  for (size_t j = 0; j < positions.size(); ++j) seams.Add(j);
  std::vector<Vec4> tangents;
  tangents.reserve(positions.size());
  for (size_t j = 0; j < positions.size(); ++j) tangents.push_back(seams.At(j));
  return tangents;
}

bool MeshMerger2::IsGrass(const Image& mask, const std::array<Vec2, 3>& uvs) {
  constexpr int kGreenAbove = 25;  // 0.1 of the channel
  for (const Vec2& uv : uvs) {
    if (Sample(mask, uv).g > kGreenAbove) return true;
  }
  return Sample(mask, (uvs[0] + uvs[1] + uvs[2]) / 3.0f).g > kGreenAbove;
}

namespace {

/// Where the shader wears turf to earth (below 0.99 of its normal upwards), grows moss on rock
/// (above 0.3) and lays sand (within 0.2 of the sand's colour), each with a margin for rounding.
constexpr float kFlatUp = 0.995f;
constexpr float kSheerUp = 0.299f;
constexpr float kSandReach = 0.201f;
const Vec3 kSandColor(0.902f, 0.835f, 0.659f);

/// Whether turf is never worn or trodden at any point: its normals, and the face that the
/// shader blends them with, all rise above 0.995, and so does any blend of them; and the kit's red
/// stays below its green by 0.04 at every corner, and so at every point.
bool FlatAndUntrodden(const MeshMerger2::Corners& corners, float faceUp) {
  if (faceUp < kFlatUp) return false;
  for (int k = 0; k < 3; ++k) {
    const Vec3 n = corners.normals[k];
    const Color32 c = corners.colors[k];
    if (!(n.y >= kFlatUp * Length(n)) || Length(n) < 1e-6f) return false;
    if (!(c.r / 255.0f - c.g / 255.0f + 0.04f < -2e-3f)) return false;
  }
  return true;
}

/// Whether rock is sheer at every point, so that its top holds no moss, and its colours all lie
/// beyond a plane 0.2 from the sand's, so that no point is sand.
bool SheerAndSandless(const MeshMerger2::Corners& corners, float faceUp) {
  if (faceUp > kSheerUp) return false;
  std::array<Vec3, 3> colors;
  for (int k = 0; k < 3; ++k)
    colors[k] =
        Vec3(corners.colors[k].r, corners.colors[k].g, corners.colors[k].b) / 255.0f - kSandColor;
  const Vec3 middle = (colors[0] + colors[1] + colors[2]) / 3.0f;
  if (Length(middle) < kSandReach) return false;
  const Vec3 away = middle / Length(middle);
  for (const Vec3& c : colors) {
    if (!(Dot(c, away) >= kSandReach)) return false;
  }
  return true;
}

/// Turf, rock or either, by the paint and the mask alone.
MeshMerger2::LandKind TurfOrRock(const Texture& mask, const Image& pixels,
                                 const std::array<Vec2, 3>& uvs,
                                 const std::array<Color32, 3>& colors) {
  using LandKind = MeshMerger2::LandKind;
  // The kit's green is where g > 1.04 r and g > 1.3 b. Each is a plane through the colours, and a
  // triangle's points blend its corners' colours, so corners on one side of a plane keep all of its
  // points there; the margin covers the blend's rounding.
  constexpr float kMargin = 2e-3f;
  bool kitGreen = true, kitRedder = true, kitBluer = true;
  for (const Color32& c : colors) {
    const float overRed = c.g / 255.0f - c.r / 255.0f * 1.04f;
    const float overBlue = c.g / 255.0f - c.b / 255.0f * 1.3f;
    kitGreen = kitGreen && overRed > kMargin && overBlue > kMargin;
    kitRedder = kitRedder && overRed < -kMargin;
    kitBluer = kitBluer && overBlue < -kMargin;
  }
  if (kitGreen) return LandKind::Turf;
  // A triangle that the kit paints other than green is rock only where the mask can mark none of
  // its points: the texels that the points may read fail a test of the mask, and so does any blend
  // of them. Where the mask is green, the drawing may not see it, so it decides nothing.
  if (!kitRedder && !kitBluer) return LandKind::Either;
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.pixels.size() != size_t(pixels.width) * pixels.height) {
    return LandKind::Either;
  }
  Vec2 low = glm::min(uvs[0], glm::min(uvs[1], uvs[2]));
  Vec2 high = glm::max(uvs[0], glm::max(uvs[1], uvs[2]));
  // Its smaller levels would blend texels further afield.
  if (mask.mipLevels > 1) high = low + Vec2(pixels.width, pixels.height);
  bool notGreen = true, red = true;
  // A point read takes the texel that it falls in; the margin covers the coordinates' rounding.
  const float reach = mask.filter == TextureFilter::Point ? 1e-3f : 0.5f + 1e-3f;
  const auto visitRow = [&](int y) {
    TexelsAlong(low.x * pixels.width, high.x * pixels.width, reach, pixels.width, mask.wrap,
                [&](int x) {
                  const Color32 texel = pixels.pixels[x + size_t(y) * pixels.width];
                  notGreen = notGreen && texel.g <= 25;  // 0.1 of the channel
                  red = red && texel.r >= 230;           // 0.9 of the channel
                });
  };
  TexelsAlong(low.y * pixels.height, high.y * pixels.height, reach, pixels.height, mask.wrap,
              visitRow);
  if (notGreen || red) return LandKind::Rock;
  return LandKind::Either;
}

}  // namespace

MeshMerger2::LandKind MeshMerger2::KindOf(const Texture& mask, const Image& pixels,
                                          const Corners& corners) {
  const LandKind kind = TurfOrRock(mask, pixels, corners.uvs, corners.colors);
  // The face's own slope, which the shader takes from its points' derivatives.
  const std::array<Vec3, 3>& p = corners.positions;
  const Vec3 cross = Cross(p[1] - p[0], p[2] - p[0]);
  const float area = Length(cross);
  if (!(area > 1e-10f)) return kind;
  const float faceUp = std::abs(cross.y) / area;
  if (kind == LandKind::Turf && FlatAndUntrodden(corners, faceUp)) return LandKind::FlatTurf;
  if (kind == LandKind::Rock && SheerAndSandless(corners, faceUp)) return LandKind::SheerRock;
  return kind;
}

Routine<GenInfo> MeshMerger2::OnIslandProcess(Ref<Island> owner, const SavedWave& savedWave) {
  if (processOn != ProcessOn::OnIslandProcess) co_return;
  const Ref<MeshPool> pool = owner->meshPool();
  const Ref<VavuvOpace> space = owner->vavuvOpace;
  const Ref<NavigationManager> navigation = owner->navManager;
  Routine<GenInfo> merging = Process(savedWave, pool.Get(), space.Get(), navigation.Get());
  while (merging.Step()) co_yield merging.Current();
}

Routine<GenInfo> MeshMerger2::OnIslandFirstEnter(Ref<Island> owner) {
  if (processOn != ProcessOn::OnIslandFirstEnter || !owner->savedWave) co_return;
  const std::shared_ptr<SavedWave> layout = owner->savedWave;
  const Ref<MeshPool> pool = owner->meshPool();
  const Ref<VavuvOpace> space = owner->vavuvOpace;
  const Ref<NavigationManager> navigation = owner->navManager;
  Routine<GenInfo> merging = Process(*layout, pool.Get(), space.Get(), navigation.Get());
  while (merging.Step()) co_yield merging.Current();
}

void MeshMerger2::OnIslandDestroy(Ref<Island> owner) {
  const Ref<MeshPool> pool = owner ? owner->meshPool() : Ref<MeshPool>();
  if (pool && mesh) pool->ReturnMesh(mesh);
}

Routine<GenInfo> MeshMerger2::Process(const SavedWave& layout, MeshPool* pool,
                                      const VavuvOpace* space,
                                      const NavigationManager* navigation) {
  WorkSlice slice;
  // Count.
  int total = 0;
  for (const SavedWave::SavedModule& placed : layout.dominos) {
    for (const Ref<MeshFilter>& part :
         PartsDrawnWith(*placed.placement->FirstModule(), srcMaterial)) {
      total += part->mesh->VertexCount();
    }
  }
  co_yield {"MeshMerger"};
  if (total == 0) co_return;
  Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  if (!filter) filter = sceneObject->AddComponent<MeshFilter>();
  Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = sceneObject->AddComponent<MeshRenderer>();
  co_yield {"MeshMerger"};
  mesh = pool ? pool->GetMesh() : CreateAsset<Mesh>();
  filter->mesh = mesh;
  co_yield {"MeshMerger"};

  // Gather, in island space, and off the voxel walls, as the colliders and the walkable mesh
  // are. Each part's place in the merged lists is known from those before it, and each vertex
  // moves by the voxels alone, so the parts are placed side by side, each as appending it in
  // turn would place it.
  std::vector<Piece> pieces;
  for (const SavedWave::SavedModule& placed : layout.dominos) {
    const Mat4 matrix = layout.PlacementMatrix(placed);
    const bool flipped = placed.orientedModule->settings.GetFlipped();
    // A named list: a loop's temporaries must not span a yield.
    const std::vector<Ref<MeshFilter>> parts =
        PartsDrawnWith(*placed.orientedModule->module, srcMaterial);
    for (const Ref<MeshFilter>& part : parts) {
      pieces.push_back({part->mesh, nullptr, matrix, flipped, 0, 0});
      co_yield {"MeshMerger"};
    }
  }
  // The places, from the meshes as they are now, with no yield before they are filled.
  Geometry merged;
  size_t vertexCount = 0;
  size_t indexCount = 0;
  bool hasNormals = false, hasColors = false, hasUvs = false;
  std::erase_if(pieces, [](const Piece& piece) { return !piece.mesh; });
  for (Piece& piece : pieces) {
    const Geometry& source = piece.mesh->GetGeometry();
    piece.source = &source;
    piece.vertex = vertexCount;
    piece.index = indexCount;
    vertexCount += source.positions.size();
    indexCount += source.indices.size();
    hasNormals = hasNormals || !source.normals.empty();
    hasColors = hasColors || !source.colors.empty();
    hasUvs = hasUvs || !source.uvs[0].empty();
  }
  const uint64_t normals = space ? space->normalsStamp : 0;
  Gathered& last = LastGathered();
  std::vector<Gathered::Placed> placed = Gathered::Of(pieces);
  if (last.space == space && last.normals == normals && last.pieces == placed) {
    // The same parts over the same voxels give the same vertices; this merge takes them over.
    merged = std::move(last.geometry);
    last = {};
  } else {
    // Only these channels reach the mesh.
    merged.positions.resize(vertexCount);
    merged.indices.resize(indexCount);
    if (hasNormals) merged.normals.resize(vertexCount);
    if (hasColors) merged.colors.resize(vertexCount);
    if (hasUvs) merged.uvs[0].resize(vertexCount);
    SideBySide(pieces.size(), kPiecesARange, [&](size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) {
        const Piece& piece = pieces[k];
        merged.PlaceAt(*piece.source, piece.matrix, piece.vertex, piece.index);
        if (piece.flipped) {
          for (size_t i = 0; i + 2 < piece.source->indices.size(); i += 3) {
            std::swap(merged.indices[piece.index + i], merged.indices[piece.index + i + 1]);
          }
        }
        if (!space) continue;
        for (size_t i = piece.vertex; i < piece.vertex + piece.source->positions.size(); ++i) {
          merged.positions[i] += space->GetPosOffset(merged.positions[i]);
        }
      }
    });
    // Only grass and cliffs, which share out the same land between them, keep it for each other.
    const bool shared =
        cullTriangles == CullTriangles::Grass || cullTriangles == CullTriangles::Cliffs;
    last = shared ? Gathered{std::move(placed), space, normals, merged} : Gathered{};
  }
  co_yield {"MeshMerger"};

  // Cull, keeping the order of the triangles that stay: `kept` of them are at the front.
  std::vector<int>& indices = merged.indices;
  const std::vector<Vec2>& uvs = merged.uvs[0];
  size_t kept = 0;
  const auto cornersOf = [&](size_t i) {
    return std::array<int, 3>{indices[i], indices[i + 1], indices[i + 2]};
  };
  const auto keep = [&](const std::array<int, 3>& t) {
    std::copy(t.begin(), t.end(), indices.begin() + static_cast<std::ptrdiff_t>(kept));
    kept += 3;
  };
  if (cullTriangles == CullTriangles::Grass || cullTriangles == CullTriangles::Cliffs) {
    const Ref<PixelTexture> mask = srcMaterial->GetTexture("_MainTex").As<PixelTexture>();
    const bool shouldBeGrass = cullTriangles == CullTriangles::Grass;
    if (!mask || mask->GetImage().pixels.empty() || uvs.size() != merged.positions.size()) {
      // Without its mask nothing can be told apart: all is drawn as cliff rather than twice.
      Log::Error("{}: the main texture of '{}' cannot tell grass from cliff", Name(),
                 srcMaterial->Name());
      if (shouldBeGrass) indices.clear();
    } else {
      // Grass that touches ground nobody can reach is drawn as cliff, where trees stand instead.
      std::vector<Bounds> unreached;
      if (navigation) {
        for (const Tri* tri : navigation->unreachedTris) {
          Bounds box(tri->verts[0]->pos, kZero);
          box.Encapsulate(tri->verts[1]->pos);
          box.Encapsulate(tri->verts[2]->pos);
          unreached.push_back(box);
        }
      }
      // Each triangle is told grass or cliff on its own, side by side; those kept then move to
      // the front in their order.
      const std::vector<Vec3>& p = merged.positions;
      const Image& pixels = mask->GetImage();
      std::vector<uint8_t> kind(indices.size() / 3);
      SideBySide(kind.size(), kVerticesARange / 2, [&](size_t begin, size_t end) {
        for (size_t n = begin; n < end; ++n) {
          const std::array<int, 3> t = cornersOf(3 * n);
          bool grass = IsGrass(pixels, {uvs[t[0]], uvs[t[1]], uvs[t[2]]});
          if (grass) {
            Bounds box(p[t[0]], kZero);
            box.Encapsulate(p[t[1]]);
            box.Encapsulate(p[t[2]]);
            box.Expand(Vec3(0.04f, 0.2f, 0.04f));
            for (size_t k = 0; k < unreached.size() && grass; ++k) {
              grass = !box.Intersects(unreached[k]);
            }
          }
          kind[n] = grass == shouldBeGrass;
        }
      });
      co_yield {"MeshMerger"};
      for (size_t n = 0; n < kind.size(); ++n) {
        if (kind[n]) keep(cornersOf(3 * n));
      }
      indices.resize(kept);
    }
  } else if (cullTriangles == CullTriangles::Mirror) {
    // A triangle whose corners all lie under the water, or all as high as the reflection reaches
    // or higher, leaves the sea as it is: each of its points is dropped or fully faded. The margin
    // keeps one that lies in the water's surface, whose blended points may round above it.
    constexpr float kMargin = 1e-3f;
    const Mat4 toWorld = transform->LocalToWorld();
    const auto height = [&](int vertex) {
      return MultiplyPoint(toWorld, merged.positions[vertex]).y - VavuvOpace::kWaterLevel;
    };
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const std::array<int, 3> t = cornersOf(i);
      const float a = height(t[0]), b = height(t[1]), c = height(t[2]);
      if (std::max({a, b, c}) > -kMargin && std::min({a, b, c}) < kMirrorReach + kMargin) keep(t);
      if (slice.Spend()) co_yield {"MeshMerger"};
    }
    indices.resize(kept);
  } else if ((cullTriangles == CullTriangles::Water || cullTriangles == CullTriangles::OpenSea) &&
             !uvs.empty()) {
    const bool coast = cullTriangles == CullTriangles::Water;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const std::array<int, 3> t = cornersOf(i);
      if ((uvs[t[0]].y > 0.1f || uvs[t[1]].y > 0.1f || uvs[t[2]].y > 0.1f) == coast) keep(t);
      if (slice.Spend()) co_yield {"MeshMerger"};
    }
    indices.resize(kept);
  }
  co_yield {"MeshMerger"};
  if (invertTriangles) {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
  }
  co_yield {"MeshMerger"};

  // The merged lists become the mesh's own as they stand, rather than copies of them: the mesh
  // is new or cleared, each channel is as long as the positions or empty, and every index names
  // a vertex of its own part.
  mesh->Edit() = std::move(merged);
  co_yield {"MeshMerger"};

  if (tangentMode == TangentMode::VavuvoNormals && space) {
    const std::vector<Vec3>& positions = mesh->Vertices();
    std::vector<Vec4> tangents(positions.size());
    SideBySide(positions.size(), kVerticesARange, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        const Vec4 sample = space->GetNormalLinear(positions[i]);
        const Vec3 normal(sample);
        const float length = Length(normal);
        tangents[i] = Vec4(length < 1e-5f ? Vec3(0) : normal / length, sample.w);
      }
    });
    co_yield {"MeshMerger"};
    mesh->Edit().tangents = std::move(tangents);
  } else if (tangentMode == TangentMode::SoftNormals) {
    const std::vector<Vec3>& p = mesh->Vertices();
    const std::vector<int>& corners = mesh->Triangles();
    std::vector<Vec3> atCorner(p.size(), Vec3(0));
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
      const Vec3 d = p[corners[i + 1]] - p[corners[i]];
      const Vec3 t = p[corners[i + 2]] - p[corners[i]];
      if (Dot(d, d) < 1e-10f || Dot(t, t) < 1e-10f) continue;
      // Half the cross product is the normal weighted by the triangle's area.
      const Vec3 cross = Cross(t, d);
      if (Length(cross) < 1e-5f) continue;
      for (int k = 0; k < 3; ++k) atCorner[corners[i + k]] += cross * 0.5f;
      if (slice.Spend()) co_yield {"MeshMerger"};
    }
    co_yield {"MeshMerger"};
    SeamNormals seams(p, atCorner);
    SideBySide(p.size(), kVerticesARange,
               [&](size_t begin, size_t end) { seams.Locate(begin, end); });
    for (size_t j = 0; j < p.size(); ++j) {
      seams.Add(j);
      if (slice.Spend()) co_yield {"MeshMerger"};
    }
    // Every vertex is in the table now, and each sums its matches in the table's order.
    std::vector<Vec4> tangents(p.size());
    SideBySide(p.size(), kVerticesARange, [&](size_t begin, size_t end) {
      for (size_t j = begin; j < end; ++j) tangents[j] = seams.At(j);
    });
    co_yield {"MeshMerger"};
    mesh->Edit().tangents = std::move(tangents);
  }
  co_yield {"MeshMerger"};

  // The derived material, shared by mergers in the same place on every island.
  const int key = transform->SiblingIndex();
  Ref<Material>& derived = MaterialDict()[key];
  if (!derived) {
    derived = Instantiate(overrideMaterial ? overrideMaterial : srcMaterial);
    derived->SetFloat("_Stencil", static_cast<float>(stencil));
    for (const std::string& keyword : keywords) derived->SetKeyword(keyword);
    derived->SetKeyword("_STATIC_ON");
  }
  renderer->SetMaterial(derived);
  if (depthFirst) DrawDepthFirst(derived);
  if (splitByKind) SplitByKind(derived, renderer);
  co_yield {"MeshMerger"};
}

void MeshMerger2::SplitByKind(const Ref<Material>& drawn, const Ref<MeshRenderer>& renderer) {
  const Ref<PixelTexture> mask = srcMaterial->GetTexture("_MainTex").As<PixelTexture>();
  const Geometry& geometry = mesh->GetGeometry();
  const std::vector<int>& indices = geometry.indices;
  const size_t count = geometry.positions.size();
  // Flat and sheer are told in the object's space: only while it stands upright, turned about
  // its height and scaled alike along every axis, is that the world's.
  const glm::mat3 turn(transform->LocalToWorld());
  const float side = Length(turn[1]);
  const bool upright = side > 1e-6f && Length(turn[1] / side - Vec3(0, 1, 0)) < 1e-5f &&
                       std::abs(Dot(turn[0], turn[1])) < 1e-5f * side * side &&
                       std::abs(Dot(turn[2], turn[1])) < 1e-5f * side * side &&
                       std::abs(Length(turn[0]) - side) < 1e-5f * side &&
                       std::abs(Length(turn[2]) - side) < 1e-5f * side;
  const bool withSlopes = upright && geometry.normals.size() == count;
  std::vector<LandKind> kinds(indices.size() / 3, LandKind::Either);
  if (mask && geometry.uvs[0].size() == count && geometry.colors.size() == count) {
    const Image& pixels = mask->GetImage();
    SideBySide(kinds.size(), kVerticesARange / 2, [&](size_t begin, size_t end) {
      for (size_t n = begin; n < end; ++n) {
        Corners corners;
        for (int k = 0; k < 3; ++k) {
          const int v = indices[3 * n + k];
          corners.uvs[k] = geometry.uvs[0][v];
          corners.colors[k] = geometry.colors[v];
          if (!withSlopes) continue;
          corners.positions[k] = geometry.positions[v];
          corners.normals[k] = geometry.normals[v];
        }
        kinds[n] = KindOf(*mask, pixels, corners);
      }
    });
  }
  // Flat turf, turf, either, rock and sheer rock, each in the order that the merge left it.
  constexpr std::array kOrder{LandKind::FlatTurf, LandKind::Turf, LandKind::Either, LandKind::Rock,
                              LandKind::SheerRock};
  std::array<size_t, kOrder.size()> counts{}, first{};
  for (const LandKind kind : kinds) ++counts[static_cast<size_t>(kind)];
  for (size_t k = 1, at = 0; k <= kOrder.size(); ++k) {
    const size_t kind = static_cast<size_t>(kOrder[k - 1]);
    first[kind] = at;
    at += counts[kind];
  }
  std::array<size_t, kOrder.size()> next = first;
  std::vector<int> ordered(kinds.size() * 3);
  for (size_t n = 0; n < kinds.size(); ++n) {
    const size_t at = next[static_cast<size_t>(kinds[n])]++;
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(3 * n), 3,
                ordered.begin() + static_cast<std::ptrdiff_t>(3 * at));
  }
  mesh->Edit().indices = std::move(ordered);

  const auto range = [&](MeshRenderer& drawer, LandKind kind) {
    drawer.firstIndex = static_cast<int>(first[static_cast<size_t>(kind)] * 3);
    drawer.indexCount = static_cast<int>(counts[static_cast<size_t>(kind)] * 3);
  };
  range(*renderer, LandKind::Either);
  const auto part = [&](Ref<MeshRenderer>& drawer, const char* name, const char* keyword,
                        LandKind kind) {
    if (!drawer) {
      const Ref<SceneObject> child = SceneObject::Create(name);
      child->transform->SetParent(transform, Keep::LocalPose);
      child->layer = sceneObject->layer;
      child->AddComponent<MeshFilter>();
      drawer = child->AddComponent<MeshRenderer>();
    }
    drawer->GetComponent<MeshFilter>()->mesh = mesh;
    Ref<Material>& derived = KindMaterialDict()[{drawn.Get(), keyword}];
    if (!derived) {
      derived = Instantiate(drawn);
      derived->SetKeyword(keyword);
    }
    drawer->SetMaterial(derived);
    range(*drawer, kind);
  };
  part(turfPart, "Turf", "_TURF_ONLY", LandKind::Turf);
  part(flatTurfPart, "Flat Turf", "_FLAT_TURF", LandKind::FlatTurf);
  part(rockPart, "Rock", "_ROCK_ONLY", LandKind::Rock);
  part(sheerRockPart, "Sheer Rock", "_SHEER_ROCK", LandKind::SheerRock);
}

void MeshMerger2::DrawDepthFirst(const Ref<Material>& drawn) {
  if (!depthCopy) {
    // On the background's layer, which the haze is drawn from and the picture from above is not.
    const Ref<SceneObject> copy = SceneObject::Create("Depth First");
    copy->transform->SetParent(transform, Keep::LocalPose);
    copy->layer = Layers::Index("Background");
    copy->AddComponent<MeshFilter>();
    depthCopy = copy->AddComponent<MeshRenderer>();
  }
  depthCopy->GetComponent<MeshFilter>()->mesh = mesh;
  Ref<Material>& derived = DepthMaterialDict()[drawn.Get()];
  if (!derived) {
    derived = Instantiate(drawn);
    derived->SetKeyword("_DEPTH_ON");
  }
  depthCopy->SetMaterial(derived);
}

void MeshMerger2::SetupName() {
  std::string name = srcMaterial ? srcMaterial->Name() : "";
  for (const std::string& keyword : keywords) name += " " + keyword;
  sceneObject->SetName(name);
}

}  // namespace skerwind
