#include "game/islandgen/pipeline/mesh_merger2.h"

#include <unordered_map>

#include "engine/math/hash.h"

#include "engine/core/clone.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/texture.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"

namespace skerwind {

DECLARE(MeshMerger2) {
  FIELDS(srcMaterial, overrideMaterial, keywords, processOn, cullTriangles, tangentMode,
         invertTriangles, invertBounds, mesh, stencil);
}

DECLARE(IslandMeshes) { FIELDS(grassMesh, cliffMesh); }

namespace {

/// Derived materials, by the merger's place among its siblings: shared by every island.
std::unordered_map<int, Ref<Material>>& MaterialDict() {
  static std::unordered_map<int, Ref<Material>> dict;
  return dict;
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

Color32 Sample(const PixelTexture& texture, Vec2 uv) {
  const Image& image = texture.GetImage();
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

}  // namespace

bool MeshMerger2::IsGrass(const PixelTexture& mask, const std::array<Vec2, 3>& uvs) {
  constexpr int kGreenAbove = 25;  // 0.1 of the channel
  for (const Vec2& uv : uvs) {
    if (Sample(mask, uv).g > kGreenAbove) return true;
  }
  return Sample(mask, (uvs[0] + uvs[1] + uvs[2]) / 3.0f).g > kGreenAbove;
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

  // Gather, in island space.
  Geometry merged;
  merged.positions.reserve(total);
  for (const SavedWave::SavedModule& placed : layout.dominos) {
    const Mat4 matrix = layout.PlacementMatrix(placed);
    const bool flipped = placed.orientedModule->settings.GetFlipped();
    // A named list: a loop's temporaries must not span a yield.
    const std::vector<Ref<MeshFilter>> parts =
        PartsDrawnWith(*placed.orientedModule->module, srcMaterial);
    for (const Ref<MeshFilter>& part : parts) {
      const Geometry& source = part->mesh->GetGeometry();
      merged.Append(source, matrix);
      if (flipped) {
        for (size_t i = merged.indices.size() - source.indices.size();
             i + 2 < merged.indices.size(); i += 3) {
          std::swap(merged.indices[i], merged.indices[i + 1]);
        }
      }
      co_yield {"MeshMerger"};
    }
  }
  co_yield {"MeshMerger"};

  // Off the voxel walls, as the colliders and the walkable mesh are.
  if (space) {
    for (Vec3& p : merged.positions) p += space->GetPosOffset(p);
  }
  co_yield {"MeshMerger"};

  // Cull.
  const auto keepIf = [&](auto keep) {
    std::vector<int> kept;
    kept.reserve(merged.indices.size());
    for (size_t i = 0; i + 2 < merged.indices.size(); i += 3) {
      const std::array<int, 3> t{merged.indices[i], merged.indices[i + 1], merged.indices[i + 2]};
      if (keep(t)) kept.insert(kept.end(), t.begin(), t.end());
    }
    merged.indices = std::move(kept);
  };
  const std::vector<Vec2>& uvs = merged.uvs[0];
  if (cullTriangles == CullTriangles::Grass || cullTriangles == CullTriangles::Cliffs) {
    const auto mask = srcMaterial->GetTexture("_MainTex").As<PixelTexture>();
    const bool shouldBeGrass = cullTriangles == CullTriangles::Grass;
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
    const auto& p = merged.positions;
    const auto nearUnreached = [&](const std::array<int, 3>& t) {
      Bounds box(p[t[0]], kZero);
      box.Encapsulate(p[t[1]]);
      box.Encapsulate(p[t[2]]);
      box.Expand(Vec3(0.04f, 0.2f, 0.04f));
      return std::ranges::any_of(unreached,
                                 [&](const Bounds& other) { return box.Intersects(other); });
    };
    if (mask && !uvs.empty()) {
      keepIf([&](const std::array<int, 3>& t) {
        const bool grass = IsGrass(*mask, {uvs[t[0]], uvs[t[1]], uvs[t[2]]}) && !nearUnreached(t);
        return grass == shouldBeGrass;
      });
    }
  } else if (cullTriangles == CullTriangles::Water && !uvs.empty()) {
    keepIf([&](const std::array<int, 3>& t) {
      return uvs[t[0]].y > 0.1f || uvs[t[1]].y > 0.1f || uvs[t[2]].y > 0.1f;
    });
  }
  co_yield {"MeshMerger"};
  if (invertTriangles) {
    for (size_t i = 0; i + 2 < merged.indices.size(); i += 3) {
      std::swap(merged.indices[i], merged.indices[i + 1]);
    }
  }
  co_yield {"MeshMerger"};

  mesh->SetVertices(merged.positions);
  mesh->SetNormals(merged.normals);
  mesh->SetColors(merged.colors);
  mesh->SetUvs(0, merged.uvs[0]);
  mesh->SetTriangles(merged.indices);
  co_yield {"MeshMerger"};

  if (tangentMode == TangentMode::VavuvoNormals && space) {
    std::vector<Vec4> tangents;
    tangents.reserve(merged.positions.size());
    for (const Vec3& position : merged.positions) {
      const Vec4 sample = space->GetNormalLinear(position);
      const Vec3 normal(sample);
      const float length = Length(normal);
      tangents.push_back(Vec4(length < 1e-5f ? Vec3(0) : normal / length, sample.w));
    }
    mesh->SetTangents(tangents);
  } else if (tangentMode == TangentMode::SoftNormals) {
    // The area-weighted normals of all triangles that share a position.
    std::unordered_map<Vec3, Vec3, Hasher> sums;
    const auto& p = merged.positions;
    for (size_t i = 0; i + 2 < merged.indices.size(); i += 3) {
      const Vec3 d = p[merged.indices[i + 1]] - p[merged.indices[i]];
      const Vec3 t = p[merged.indices[i + 2]] - p[merged.indices[i]];
      if (Dot(d, d) < 1e-10f || Dot(t, t) < 1e-10f) continue;
      const Vec3 w = Cross(t, d) * 0.5f;
      for (int k = 0; k < 3; ++k) sums[p[merged.indices[i + k]]] += w;
    }
    std::vector<Vec4> tangents;
    tangents.reserve(p.size());
    for (const Vec3& position : p) {
      const Vec3 sum = sums[position];
      const float length = Length(sum);
      tangents.push_back(length < 1e-5f ? Vec4(0) : Vec4(sum / length, 0));
    }
    mesh->SetTangents(tangents);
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
  co_yield {"MeshMerger"};
}

void MeshMerger2::SetupName() {
  std::string name = srcMaterial ? srcMaterial->Name() : "";
  for (const std::string& keyword : keywords) name += " " + keyword;
  sceneObject->SetName(name);
}

}  // namespace skerwind
