#include <gmock/gmock.h>

#include <climits>
#include <tuple>

#include "engine/content/assets.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/gfx/texture.h"
#include "engine/math/quaternion.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/sprites/sprite_merger.h"
#include "game/render/sprites/sprite_mesh.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/render/units/batched_sprite.h"
#include "game/render/units/sprite_animator.h"
#include "game/units/agent.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class Sprites : public test::EngineTest {
 protected:
  /// 100 x 50 texels at 100 a unit, standing on its foot: from (-0.5, 0) to (0.5, 0.5).
  Ref<Sprite> sprite =
      Sprite::Create(PixelTexture::Create(200, 100, kWhite), {100, 50, 100, 50}, {0.5f, 0}, 100);

  Ref<SpriteRenderer> Renderer(Ref<Material> material, int layer = 0) {
    const auto renderer = Make<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->SetMaterial(material);
    renderer->sceneObject->layer = layer;
    return renderer;
  }
};

TEST_F(Sprites, QuadsShareTheirMiddleEdge) {
  EXPECT_EQ(SpriteMesh::GetTriangleArray(2),
            (std::vector<int>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
  SpriteMesh empty(0);
  EXPECT_TRUE(empty.vert.empty());
  EXPECT_EQ(empty.mesh->VertexCount(), 0);
  EXPECT_EQ(empty.mesh->GetBounds().Size(), Vec3(SpriteMesh::kBoundsSize));
}

TEST_F(Sprites, AnUprightQuadWaitsOnItsPivotWithItsCornersInTheSecondUvs) {
  SpriteStampDef stamp;
  stamp.sprite = sprite;
  stamp.color = Color(1, 0.5f, 0, 1);
  const Quat turn = AngleAxis(90, kUp);
  stamp.matrix = Trs(Vec3(1, 2, 3), turn, Vec3(2, 3, 1));
  SpriteMesh mesh(1);
  mesh.SetVerts(0, stamp);
  const std::vector<Vec2> corners{{-1, 0}, {1, 0}, {-1, 1.5f}, {1, 1.5f}};
  const std::vector<Vec2> uvs{{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(mesh.vert[k], Vec3(1, 2, 3));
    EXPECT_LT(Distance(mesh.uv2[k], corners[k]), 1e-5f);
    EXPECT_EQ(mesh.uv[k], uvs[k]);
    EXPECT_LT(Distance(mesh.norm[k], turn * Vec3(1, 0, 0)), 1e-5f);
    EXPECT_LT(Distance(Vec3(mesh.tan[k]), kUp), 1e-5f);
    EXPECT_FLOAT_EQ(mesh.tan[k].w, 0.25f) << "half the width less the middle's height";
    EXPECT_EQ(mesh.col[k], Color32(255, 127, 0, 255)) << "channels are cut, not rounded";
  }

  stamp.flipX = stamp.flipY = true;
  mesh.SetVerts(0, stamp);
  EXPECT_EQ(mesh.uv[0], uvs[3]);
  EXPECT_EQ(mesh.uv[3], uvs[0]);
  EXPECT_LT(Distance(mesh.uv2[0], corners[0]), 1e-5f) << "flips change only the texture";
}

TEST_F(Sprites, AGroundQuadLiesOnTheWalkableSurfaceWithItsGrassInAlpha) {
  const auto navMesh = Make<NavigationMesh>();
  std::vector<Vec3> positions{{0, 0.29f, 0}, {0, 0.29f, 4}, {4, 0.29f, 0}, {4, 0.29f, 4}};
  auto build = navMesh->Setup(positions, {0, 1, 2, 1, 3, 2}, [](Vec3, Vec3) { return false; });
  build.Finish();
  SpriteStampDef stamp;
  stamp.sprite = sprite;
  stamp.navPos = NavPos(*navMesh, Vec3(2, 0, 2), false, 1);
  // Lying down: the sprite's up is the world's forward and its forward points down.
  const Quat flat = LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1));
  stamp.matrix = Trs(Vec3(2, 0.2f, 2), flat, Vec3(1));
  SpriteMesh mesh(1);
  mesh.SetVerts(0, stamp);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(mesh.vert[k].y, 0.2f, 1e-5f);
    EXPECT_EQ(mesh.uv2[k], Vec2(0));
    EXPECT_FLOAT_EQ(mesh.tan[k].w, SpriteMesh::kPlanePull);
    EXPECT_LT(Distance(Vec3(mesh.tan[k]), Vec3(0, -1, 0)), 1e-5f);
    EXPECT_EQ(mesh.col[k].a, 127) << "the mesh's grass, 0.5";
  }
  EXPECT_NEAR(mesh.vert[3].z - mesh.vert[0].z, 0.5f, 1e-5f);
}

TEST_F(Sprites, MergerGroupsByMaterialAndTextureAndInksOnlyTrees) {
  const Ref<Shader> vegetation = Material::Shared("grass")->shader;
  const auto pines = Material::Create(vegetation);
  pines->SetName("Pines");
  const auto flowers = Material::Create(vegetation);
  flowers->SetName("Flowers");
  const auto parent = SceneObject::Create("Planted");
  for (const auto& [material, layer] : {std::pair{pines, 0}, {pines, 3}, {flowers, 0}}) {
    const auto renderer = Renderer(material, layer);
    renderer->transform->SetParent(parent->transform);
    renderer->flipX = true;
    renderer->sceneObject->AddComponent<MergeableSprite>()->randomFlip = false;
  }
  const auto merger = Make<SpriteMerger>();
  merger->HarvestChildren(parent->transform, SpriteMerger::Mode::none);

  ASSERT_EQ(merger->mergedSpriteList.size(), 2u) << "layers do not split a group";
  const auto pineRenderer = merger->mergedSpriteList[0]->GetComponent<MeshRenderer>();
  // The plant with its inner line, its reflection in the sea, and the outer line.
  ASSERT_EQ(pineRenderer->materials.size(), 3u);
  EXPECT_TRUE(pineRenderer->materials[0]->HasKeyword("_STATIC_ON"));
  EXPECT_TRUE(pineRenderer->materials[0]->HasKeyword("_OUTLINE_INNER"));
  EXPECT_TRUE(pineRenderer->materials[1]->HasKeyword("_MIRROR_ON"));
  EXPECT_FALSE(pineRenderer->materials[1]->HasKeyword("_OUTLINE_INNER"));
  EXPECT_FALSE(pineRenderer->materials[2]->HasKeyword("_OUTLINE_INNER"));
  EXPECT_TRUE(pineRenderer->materials[2]->HasKeyword("_OUTLINE_OUTER"));
  EXPECT_EQ(merger->mergedSpriteList[0]->spriteMesh->vert.size(), 8u);
  EXPECT_FALSE(merger->mergedSpriteList[0]->spriteMesh->cutToInk) << "its outline reads round it";
  EXPECT_TRUE(merger->mergedSpriteList[1]->spriteMesh->cutToInk);

  const auto flowerRenderer = merger->mergedSpriteList[1]->GetComponent<MeshRenderer>();
  ASSERT_EQ(flowerRenderer->materials.size(), 1u);
  EXPECT_TRUE(flowerRenderer->materials[0]->HasKeyword("_STATIC_ON"));
  EXPECT_FALSE(flowerRenderer->materials[0]->HasKeyword("_OUTLINE_INNER"));
  for (const auto& renderer : parent->GetComponentsInChildren<SpriteRenderer>()) {
    EXPECT_TRUE(renderer->flipX) << "kept without random flips";
  }
}

TEST_F(Sprites, StamperOverwritesItsOldestQuadOnceFull) {
  const auto pool = Make<SpriteStamperPool>();
  pool->Register();
  const auto root = Make<SpriteStamperRoot>();
  SpriteStampDef stamp(*Renderer(Material::Create(Material::Shared("decal")->shader)));
  const int capacity = root->maxCount;
  for (int i = 0; i <= capacity; ++i) {
    stamp.matrix = TranslationMatrix(Vec3(static_cast<float>(i), 0, 0));
    root->Add(stamp);
  }
  const Ref<SpriteStamper> stamper = root->trunk->GetSpriteStamper(stamp);
  EXPECT_EQ(stamper->count, capacity);
  EXPECT_EQ(stamper->index, 1);
  EXPECT_EQ(stamper->spriteMesh->vert[0], Vec3(static_cast<float>(capacity), 0, 0));

  stamp.layer = 4;
  EXPECT_NE(root->trunk->GetSpriteStamper(stamp), stamper) << "a new layer, a new stamper";

  const Ref<SpriteStamperTrunk> trunk = root->trunk;
  root->ReturnTrunk();
  EXPECT_EQ(trunk->transform->Parent(), pool->transform);
  EXPECT_EQ(stamper->spriteMesh->vert[0], Vec3(0)) << "a pooled trunk is cleared";
  EXPECT_EQ(stamper->index, 1) << "but keeps its place in the ring";
}

// A batched quad keeps its corners at the origin and their offsets, scaled to the world, in uv1;
// the height in the tangent follows the depth scale; no sprite folds it onto its origin.
TEST_F(Sprites, ABatchedQuadSpreadsItsScaledCornersFromTheOrigin) {
  const Ref<SpriteRenderer> source = Renderer({});
  source->transform->SetLocalScale(Vec3(2, 1, 3));
  const Ref<BatchedSprite> quad = source->sceneObject->AddComponent<BatchedSprite>();
  const Ref<Mesh> mesh = quad->QuadMesh();
  ASSERT_TRUE(mesh);
  EXPECT_THAT(mesh->Vertices(), testing::Each(Vec3(0)));
  EXPECT_THAT(mesh->Uvs(1),
              testing::ElementsAre(Vec2(-1, 0), Vec2(-1, 0.5f), Vec2(1, 0), Vec2(1, 0.5f)));
  EXPECT_THAT(mesh->Tangents(), testing::Each(Vec4(0, 1, 0, 1.5f)));
  EXPECT_FALSE(source->IsEnabled()) << "the quad draws in the sprite's place";
  quad->SetSprite({});
  EXPECT_THAT(mesh->Uvs(1), testing::Each(Vec2(0)));
}

// An updating quad follows its object's scale and its renderer's colour after every frame, each
// only while its flag is on; a plain one keeps what it had at start-up.
TEST_F(Sprites, AnUpdatingQuadFollowsScaleAndColourOnlyWhereItsFlagsSay) {
  const struct {
    bool scale, color;
  } cases[] = {{true, true}, {true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", colour " << c.color);
    const Ref<SpriteRenderer> source = Renderer({});
    const Ref<UpdatingBatchedSprite> quad =
        source->sceneObject->AddComponent<UpdatingBatchedSprite>();
    quad->updateScale = c.scale;
    quad->updateColor = c.color;
    const Ref<Mesh> mesh = quad->QuadMesh();
    ASSERT_TRUE(mesh);
    source->transform->SetLocalScale(Vec3(2, 1, 3));
    source->color = Color(1, 0, 0, 1);
    RunFrames();
    EXPECT_EQ(mesh->Uvs(1)[0], c.scale ? Vec2(-1, 0) : Vec2(-0.5f, 0));
    EXPECT_EQ(mesh->Tangents()[0].w, c.scale ? 1.5f : 0.5f);
    EXPECT_THAT(mesh->Colors(),
                testing::Each(c.color ? Color32(255, 0, 0, 255) : Color32(255, 255, 255, 255)));
  }
}

// A unit's picture is reflected in the sea by a second pass over the same quad, with one shared
// mirrored material so that all reflections batch; a material without the mirror property gets
// only its own pass.
TEST_F(Sprites, AMirroredMaterialAddsAReflectionPassSharingTheQuad) {
  const auto Passes = [](const Ref<BatchedSprite>& quad) {
    std::vector<Ref<MeshRenderer>> passes;
    for (const Ref<Transform>& child : quad->transform->Children()) {
      if (const auto pass = child->GetComponent<MeshRenderer>()) passes.push_back(pass);
    }
    return passes;
  };
  const auto Quad = [this](const char* material) {
    return Spawn(fmt::format(R"(
name: Picture
components:
  SpriteRenderer: {{sprite: units/sword/idle, material: {}}}
  BatchedSprite: {{}}
)",
                             material))
        ->GetComponent<BatchedSprite>();
  };
  const Ref<BatchedSprite> a = Quad("Unit"), b = Quad("Unit"), shadow = Quad("UnitShadow");
  const auto passes = Passes(a);
  ASSERT_EQ(passes.size(), 2u);
  const Ref<Material> unit = a->Renderer()->GetMaterial();
  EXPECT_EQ(passes[0]->GetMaterial(), unit);
  const Ref<Material> mirror = passes[1]->GetMaterial();
  EXPECT_EQ(mirror->Name(), "Unit _MIRROR_ON");
  EXPECT_TRUE(mirror->HasKeyword("_MIRROR_ON"));
  EXPECT_FALSE(unit->HasKeyword("_MIRROR_ON"));
  EXPECT_EQ(passes[1]->GetComponent<MeshFilter>()->mesh, a->QuadMesh());
  EXPECT_EQ(Passes(b)[1]->GetMaterial(), mirror) << "one mirrored material for all";
  EXPECT_EQ(Passes(shadow).size(), 1u);
  // Shader values committed later reach the reflection too, with the sprite's texture kept.
  a->EditBlock().SetColor("_SelectionColor", Color(1, 0, 0, 1));
  a->CommitBlock();
  EXPECT_EQ(passes[1]->properties.GetColor("_SelectionColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(passes[1]->properties.GetTexture("_MainTex"), a->GetSprite()->GetTexture());
  // A fade's one value goes to both passes; a value written into the block meanwhile goes with
  // the next of them, whole.
  a->SetBlockFloat("_Hover", 0.5f);
  a->EditBlock().SetColor("_Tint", Color(0, 1, 0, 1));
  a->SetBlockFloat("_Hover", 0.75f);
  for (const auto& pass : passes) {
    EXPECT_EQ(pass->properties.GetFloat("_Hover"), 0.75f);
    EXPECT_EQ(pass->properties.GetColor("_Tint"), Color(0, 1, 0, 1));
    EXPECT_EQ(pass->properties.GetColor("_SelectionColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(pass->properties.GetTexture("_MainTex"), a->GetSprite()->GetTexture());
  }
  // Before any commit the first value hands on the whole block, as a commit would.
  b->EditBlock().SetColor("_Tint", Color(0, 0, 1, 1));
  b->SetBlockColor("_SelectionColor", Color(1, 1, 0, 1));
  for (const auto& pass : Passes(b)) {
    EXPECT_EQ(pass->properties.GetColor("_Tint"), Color(0, 0, 1, 1));
    EXPECT_EQ(pass->properties.GetColor("_SelectionColor"), Color(1, 1, 0, 1));
    EXPECT_EQ(pass->properties.GetTexture("_MainTex"), b->GetSprite()->GetTexture());
  }
}

// A new frame refits the quad to its own size and the object's scale now, and hands a new sheet to
// both passes, also after a frame of the same size and sheet, a change of scale or no sprite.
TEST_F(Sprites, ANewFrameRefitsTheQuadAndHandsItsSheetToBothPasses) {
  const Ref<BatchedSprite> quad = Spawn(R"(
name: Picture
components:
  SpriteRenderer: {material: Unit}
  BatchedSprite: {}
)")
                                      ->GetComponent<BatchedSprite>();
  std::vector<Ref<MeshRenderer>> passes;
  for (const Ref<Transform>& child : quad->transform->Children())
    passes.push_back(child->GetComponent<MeshRenderer>());
  ASSERT_EQ(passes.size(), 2u);
  const Ref<Mesh> mesh = quad->QuadMesh();
  const Ref<Texture> sheet = sprite->GetTexture();
  const Ref<Sprite> sameSize = Sprite::Create(sheet, {0, 0, 100, 50}, {0.5f, 0}, 100);
  const Ref<Sprite> larger = Sprite::Create(sheet, {0, 0, 200, 100}, {0.5f, 0}, 100);
  const Ref<Sprite> elsewhere =
      Sprite::Create(PixelTexture::Create(100, 50, kWhite), {0, 0, 100, 50}, {0.5f, 0}, 100);
  const auto Corners = [](float x, float y) {
    return testing::ElementsAre(Vec2(-x, 0), Vec2(-x, y), Vec2(x, 0), Vec2(x, y));
  };
  const auto Sheets = [&](const Ref<Texture>& expected) {
    for (const Ref<MeshRenderer>& pass : passes)
      EXPECT_EQ(pass->properties.GetTexture("_MainTex"), expected);
  };
  quad->SetSprite(sprite);
  EXPECT_THAT(mesh->Uvs(1), Corners(0.5f, 0.5f));
  Sheets(sheet);
  quad->SetSprite(sameSize);
  EXPECT_THAT(mesh->Uvs(0),
              testing::ElementsAre(Vec2(0, 0), Vec2(0, 0.5f), Vec2(0.5f, 0), Vec2(0.5f, 0.5f)));
  EXPECT_THAT(mesh->Uvs(1), Corners(0.5f, 0.5f));
  quad->transform->SetLocalScale(Vec3(2, 1, 3));
  quad->SetSprite(sprite);
  EXPECT_THAT(mesh->Uvs(1), Corners(1, 0.5f));
  EXPECT_THAT(mesh->Tangents(), testing::Each(Vec4(0, 1, 0, 1.5f)));
  quad->SetSprite(larger);
  EXPECT_THAT(mesh->Uvs(1), Corners(2, 1));
  EXPECT_THAT(mesh->Tangents(), testing::Each(Vec4(0, 1, 0, 3)));
  quad->SetSprite({});
  EXPECT_THAT(mesh->Uvs(1), testing::Each(Vec2(0)));
  Sheets({});
  quad->SetSprite(larger);
  EXPECT_THAT(mesh->Uvs(1), Corners(2, 1)) << "the corners again after none";
  Sheets(sheet);
  quad->SetSprite(elsewhere);
  Sheets(elsewhere->GetTexture());
  quad->EditBlock().SetColor("_SelectionColor", Color(1, 0, 0, 1));
  quad->CommitBlock();
  quad->SetSprite(larger);
  Sheets(sheet);
}

// The fallen of one kind share a corpse object: the same sheets and the same material. A unit
// drawn otherwise lies apart, and keeps its own shader values on its body.
TEST_F(Sprites, CorpsesAreFiledBySheetsAndMaterial) {
  const auto Unit = [this](const char* material) {
    return Spawn(fmt::format(R"(
name: Picture
components:
  SpriteRenderer: {{sprite: units/sword/idle, material: {}}}
  SpriteAnimator: {{sprite2: units/sword/idle}}
)",
                             material))
        ->GetComponent<SpriteAnimator>();
  };
  const Ref<SpriteAnimator> a = Unit("Unit"), b = Unit("Unit"), c = Unit("UnitShadow");
  EXPECT_EQ(a->GetMaterialKey(), b->GetMaterialKey());
  EXPECT_NE(a->GetMaterialKey(), c->GetMaterialKey());
  a->EditBlock().SetColor("_Tint", Color(0.5f, 0.25f, 0, 1));
  const PropertySet block = a->GetMaterialPropertyBlock();
  EXPECT_EQ(block.GetColor("_Tint"), Color(0.5f, 0.25f, 0, 1));
  EXPECT_EQ(block.GetTexture("_PartTex"), a->sprite2->GetTexture());
}

TEST_F(Sprites, AStampGoesToTheFirstRootSwitchedOnAboveTheGround) {
  // A shield's root inside the island's: the walkable mesh sits below both.
  const auto pool = Make<SpriteStamperPool>();
  pool->Register();
  const auto outer = Make<SpriteStamperRoot>();
  const auto inner = Make<SpriteStamperRoot>(outer->transform);
  const auto mesh = Make<NavigationMesh>(inner->transform);
  const std::vector<Vec3> square{{0, NavigationMesh::kAuthoredLift, 0},
                                 {0, NavigationMesh::kAuthoredLift, 2},
                                 {2, NavigationMesh::kAuthoredLift, 0},
                                 {2, NavigationMesh::kAuthoredLift, 2}};
  auto build = mesh->Setup(square, {0, 1, 2, 1, 3, 2}, {});
  while (build.Step()) ASSERT_FALSE(build.Current().IsBroken());
  const auto decal = Renderer(Material::Create(Material::Shared("decal")->shader))
                         ->sceneObject->AddComponent<SpriteStamp>();
  const auto stamped = [&](const Ref<SpriteStamperRoot>& root) {
    return root->trunk ? root->trunk->GetSpriteStamper(decal->defaultStamp)->count : 0;
  };
  const NavPos ground(*mesh, Vec3(1, 0, 1), false, 1);

  decal->Stamp(ground, 1);
  EXPECT_EQ(stamped(inner), 1);
  inner->SetEnabled(false);
  decal->Stamp(ground, 1);
  EXPECT_EQ(stamped(outer), 1) << "past the root that is off";
  outer->SetEnabled(false);
  decal->Stamp(ground, 1);
  decal->Stamp(NavPos(), 1);
  EXPECT_EQ(stamped(inner), 1);
  EXPECT_EQ(stamped(outer), 1) << "no root, or no ground, takes nothing";
}

// A fallen man's blood lies in a pool smaller than he is long, under him, and not as a splash that
// two deaths on one spot turn into a red blot twice his size. A death stamps its pool ten times his
// radius across; each drawing of it, drops and all, covers no more than a disc three quarters as
// wide as the swordsman is drawn tall, from his feet to the top of his helmet.
TEST(BloodPool, IsSmallerThanAManIsLong) {
  // The texels of a sprite's drawing that are opaque, and how many rows they span.
  const auto ink = [](const char* name) {
    const Ref<Sprite> sprite = Assets::Get<Sprite>(name);
    const Ref<PixelTexture> texture = sprite->GetTexture().As<PixelTexture>();
    EXPECT_TRUE(texture) << name;
    const Image& sheet = texture->GetImage();
    const Rect& rect = sprite->TextureRect();
    int covered = 0, low = INT_MAX, high = INT_MIN;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
        if (sheet.At(x, y).a <= 128) continue;
        ++covered;
        low = std::min(low, y);
        high = std::max(high, y);
      }
    }
    return std::tuple{sprite, covered, covered ? high - low + 1 : 0};
  };
  constexpr float kStampRadii = 10;  // As a death stamps it.
  const auto [man, unused, rows] = ink("units/sword/idle");
  const float tall = rows / man->PixelsPerUnit();
  ASSERT_GT(tall, 0.2f);
  for (const char* name : {"effects/blood/pool1", "effects/blood/pool2", "effects/blood/pool3"}) {
    SCOPED_TRACE(name);
    const auto [pool, covered, span] = ink(name);
    ASSERT_GT(covered, 0);
    const float across =
        2 * std::sqrt(covered / kPi) / pool->TextureRect().width * kStampRadii * Agent::kRadius;
    EXPECT_LT(across, tall * 0.75f) << "a pool " << across << " across, a man " << tall << " tall";
  }
}

}  // namespace
}  // namespace skerwind
