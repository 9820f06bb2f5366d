/*
 * Covers mesh building, welding, soft normals and the shared primitive shapes. The builder
 * collects triangles, merges equal corners and then overwrites a target mesh. Primitives are
 * handed out as shared objects, so a test that edits one works on its own copy.
 */
#include <gmock/gmock.h>

#include "engine/core/clone.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/meshes/mesh_builder.h"
#include "game/foundation/meshes/mesh_extensions.h"
#include "game/foundation/meshes/mesh_primitives.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace skerwind {
namespace {

using MeshModifer::MeshBuilder;
using MeshModifer::Vertex;
using test::Near;
using testing::ElementsAre;

class Meshes : public test::EngineTest {};

TEST_F(Meshes, TheBuilderWeldsOnlyWhatLooksTheSame) {
  const struct {
    const char* name;
    Vertex corner;
    bool welds;
  } cases[] = {
      {"a rounding error away", Vertex({5e-6f, 0, 0}), true},
      {"further away", Vertex({2e-5f, 0, 0}), false},
      {"another second uv", Vertex(kZero, kZero2, kOne2), true},
      {"another uv", Vertex(kZero, kOne2), false},
      {"another normal", Vertex(kZero, kUp, kZero, kWhite), false},
      {"a colour cut down to 254", Vertex(kZero, kZero, kZero, Color(0.999f, 1, 1)), false}};
  // The first triangle takes indices 0, 1 and 2. The second reuses 1 and 2, and its last corner
  // becomes 0 if it welds to the origin or 3 if it counts as new. Position has a small tolerance,
  // the second uv is ignored, and colour is compared in bytes: 0.999 * 255 cuts down to 254.
  for (const auto& c : cases) {
    MeshBuilder builder(kZero, false);
    builder.AddTriangle(std::array{Vertex(kZero), Vertex(kUp), Vertex(kRight)});
    builder.AddTriangle(std::array{Vertex(kUp), Vertex(kRight), c.corner});
    EXPECT_THAT(builder.triangles, ElementsAre(0, 1, 2, 1, 2, c.welds ? 0 : 3)) << c.name;
  }
}

TEST_F(Meshes, TheBuilderSnapsRecentresAndFlipsOverALargerMesh) {
  MeshBuilder builder(kOne, true);
  builder.AddTriangle(std::array{Vertex({0.52f, 1.25f, 1.1f}), Vertex(kUp), Vertex(kRight)});
  // Snapping happens after the matrix: 0.52 becomes 1.04, snaps to 1.0 and returns as 0.5. The
  // 1.25 becomes 2.5, already on the grid, where snapping it unscaled would have moved it.
  // ApplyToMesh then subtracts the centre of one, giving -0.5 and 0.25.
  builder.GridSnapVerts(ScaleMatrix(Vec3(2)), 0.1f);
  const Ref<Mesh> mesh = Instantiate(MeshPrimitives::Quad());
  builder.ApplyToMesh(*mesh);
  // The quad had four vertices, so a count of three shows that the old geometry was replaced.
  ASSERT_EQ(mesh->VertexCount(), 3);
  EXPECT_TRUE(Near(mesh->Vertices()[0], {-0.5f, 0.25f, 0.1f}));
  EXPECT_THAT(mesh->Triangles(), ElementsAre(1, 0, 2));
}

TEST_F(Meshes, SoftNormalsJoinAHardEdgeByAreaInTheLastStep) {
  const Ref<Mesh> mesh = CreateAsset<Mesh>();
  // A floor, a wall three times as large on the same edge, and a sliver.
  mesh->Edit().positions = {kZero,    kForward, kRight, kZero, kUp * 3.0f,
                            kForward, kOne,     kOne,   kLeft};
  mesh->Edit().indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  Routine<> baking = MeshExtensions::SoftNormalsInTangetsEnumerator(mesh);
  int steps = 0;
  // Tangents stay empty while Step returns true and are filled once it returns false, so a
  // half-finished bake is not visible on the mesh.
  for (; baking.Step(); ++steps) EXPECT_TRUE(mesh->Tangents().empty());

  EXPECT_EQ(steps, 2 + 4 + 1);
  // The wall's cross product is (3, 0, 0) and the floor's is (0, 1, 0). Their sum, normalized,
  // goes to both corners of the common edge. The sliver has two equal corners and no area, so its
  // normal must stay zero and not become NaN.
  const Vec4 shared(Normalized(Vec3(3, 1, 0)), 0), up(kUp, 0), right(kRight, 0), none(0);
  const std::array expected{shared, shared, up, shared, right, shared, none, none, none};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(Near(mesh->Tangents().at(i), expected[i])) << i;
}

TEST_F(Meshes, ASpriteGivesAMeshOfItsOwnSize) {
  const Ref<Sprite> sprite = Sprite::Create(PixelTexture::Create(8, 8), {0, 0, 8, 4}, kZero2, 4);
  // At 4 pixels per unit the 8 by 4 rectangle is 2 by 1, and the zero pivot puts its lower corner
  // at the origin.
  EXPECT_EQ(MeshExtensions::GetMesh(*sprite)->GetBounds(), Bounds::FromMinMax(kZero, {2, 1, 0}));
}

TEST_F(Meshes, PrimitivesAreSharedAndComeBackWhenDestroyed) {
  for (const auto primitive : {MeshPrimitives::Quad, MeshPrimitives::Diamond}) {
    EXPECT_EQ(primitive(), primitive());
    // The cached handle is dead after this, so the next call has to notice that and build the
    // shape again.
    DestroyNow(primitive());
    EXPECT_EQ(primitive()->GetBounds(), Bounds(kZero, {1, 1, 0}));
  }
}

}  // namespace
}  // namespace skerwind
