/*
 * Checks how a unit's looks follow its level and how outline copies of a renderer are made. The
 * first test hangs level parts on an agent and its children, sets one level after another and
 * reads what each part picked. The second builds two equal shields by hand and compares the extra
 * renderers that they create. Shared meshes and materials must stay as they were, because other
 * renderers use them as well.
 */
#include <gmock/gmock.h>

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "game/render/units/extra_renderers.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/level_parts.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class LevelPartsTest : public test::EngineTest {};

struct Visuals : Component, Agent::IUpdateVisuals {
  REFLECT(Visuals, Component);
  // A bare count shows that the agent reached this component, which sits on a child that is
  // switched off.
  void UpdateVisuals() override { ++updates; }
  int updates = 0;
};
DECLARE(Visuals) {}

TEST_F(LevelPartsTest, EachPartPicksItsOwnEntryForTheLevel) {
  const Ref<Agent> agent = Make<Agent>();
  // Parts sit on switched-off children too; they follow all the same.
  const Ref<SceneObject> hidden = SceneObject::Create("Hidden", agent->transform);
  hidden->SetActive(false);
  const Ref<LevelMesh> levelMesh = hidden->AddComponent<LevelMesh>();
  const Ref<MeshFilter> filter = hidden->AddComponent<MeshFilter>();
  const Ref<LevelSprite> levelSprite = Make<LevelSprite>(agent->transform);
  const Ref<SpriteRenderer> renderer = levelSprite->sceneObject->AddComponent<SpriteRenderer>();
  const Ref<LevelEvent> levelEvent = Make<LevelEvent>(agent->transform);
  const Ref<Body> body = agent->sceneObject->AddComponent<Body>();
  const Ref<Visuals> visuals = hidden->AddComponent<Visuals>();

  const Ref<Mesh> meshes[] = {CreateAsset<Mesh>("Plain"), CreateAsset<Mesh>("Trimmed")};
  levelMesh->meshes = {meshes[0], meshes[1]};
  const Ref<Sprite> sprites[] = {CreateAsset<Sprite>(), CreateAsset<Sprite>()};
  levelSprite->sprites = {sprites[0], sprites[1]};
  int raised = -1;
  // Each callback keeps its own copy of i but shares raised, so after a level change raised holds
  // the index of the event that fired last.
  for (int i = 0; i < 3; ++i) levelEvent->events[i].Add([&raised, i] { raised = i; });
  // The list is one step ahead of the level: level 1 takes entry 2 and level 2 takes entry 3.
  // Level 3 would need entry 4, which does not exist, and ends with an empty sound.
  body->moveSoundLevelOverlay = {"", "", "Sfx/Unit01/MoveMail", "Sfx/Unit01/MovePlate"};

  // With two meshes and sprites the picks fit level - 1 held between 0 and 1, so levels 0 and 1
  // share the first. With three events the pick is the level itself, held at 2.
  const struct {
    int level, mesh, sprite, event;
    std::string footstep;
  } rows[] = {
      {0, 0, 0, 0, ""},
      {1, 0, 0, 1, "Sfx/Unit01/MoveMail"},
      {2, 1, 1, 2, "Sfx/Unit01/MovePlate"},
      {3, 1, 1, 2, ""},  // beyond every list: the last entry, and no footstep
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    agent->SetScale(1);
    agent->SetLevel(row.level);
    EXPECT_EQ(filter->mesh, meshes[row.mesh]);
    EXPECT_EQ(renderer->sprite, sprites[row.sprite]);
    EXPECT_EQ(raised, row.event);
    EXPECT_EQ(body->layeredMoveSoundRef, row.footstep);
    // Without a player's squad the unit keeps its size.
    EXPECT_EQ(agent->Scale(), 1);
  }
  agent->UpdateVisuals();
  // A count of 1 after four level changes and one direct call means that SetLevel did not call
  // UpdateVisuals on the parts here.
  EXPECT_EQ(visuals->updates, 1);
}

TEST_F(LevelPartsTest, ExtraRenderersShareTheirCopiesAndDrawAReversedSmoothedShell) {
  const Ref<Mesh> shield = CreateAsset<Mesh>("Shield");
  // The triangle lies flat in the xy plane, so its normal runs along z. That is why the outline's
  // tangent, which holds the smoothed normal, is checked by the size of its z alone.
  const Vec3 positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const int triangles[] = {0, 1, 2};
  shield->SetVertices(positions);
  shield->SetTriangles(triangles);
  const Ref<Material> paint = Material::Shared("sprite");

  const auto makeShield = [&] {
    const Ref<MeshFilter> filter = Make<MeshFilter>();
    filter->mesh = shield;
    filter->sceneObject->AddComponent<MeshRenderer>()->SetMaterial(paint);
    const Ref<ExtraRenderers> extra = filter->sceneObject->AddComponent<ExtraRenderers>();
    extra->keyword = "_OUTLINE_ON";
    // Keeps initialisation in the test's hands, so that both copies can be compared before any
    // frame has run.
    extra->manualInitialize = true;
    return extra;
  };
  const Ref<ExtraRenderers> first = makeShield(), second = makeShield();
  first->Initialize();
  second->Initialize();
  // The source renderer is on the component's own object, so the pass goes on a new child.
  ASSERT_TRUE(first->meshRenderer);
  EXPECT_NE(first->meshRenderer->sceneObject, first->sceneObject);
  EXPECT_EQ(first->meshRenderer->sceneObject->Name(), "_OUTLINE_ON");
  EXPECT_EQ(first->meshFilter->mesh, second->meshFilter->mesh);
  EXPECT_EQ(first->meshRenderer->GetMaterial(), second->meshRenderer->GetMaterial());

  const Ref<Mesh> outline = first->meshFilter->mesh;
  EXPECT_EQ(outline->Name(), "Shield Inverted");
  // Swapping the first two corners, 0 1 2 to 1 0 2, reverses the winding, so the shell shows the
  // side that the source hides.
  EXPECT_THAT(outline->Triangles(), testing::ElementsAre(1, 0, 2));
  ASSERT_EQ(outline->Tangents().size(), 3u);
  EXPECT_NEAR(std::abs(outline->Tangents()[0].z), 1, 1e-5f);
  // Asking for the outline of an outline gives the same mesh back. A second reversal would turn
  // the shell the right way round again.
  EXPECT_EQ(ExtraRenderers::GetOutlineMesh(outline), outline);
  EXPECT_THAT(shield->Triangles(), testing::ElementsAre(0, 1, 2));

  const Ref<Material> inked = first->meshRenderer->GetMaterial();
  EXPECT_TRUE(inked->HasKeyword("_OUTLINE_ON"));
  // The keyword goes on a copy. On the shared material it would switch on the outline for
  // everything painted with it.
  EXPECT_FALSE(paint->HasKeyword("_OUTLINE_ON"));
  EXPECT_EQ(ExtraRenderers::GetMaterial(inked, "_OUTLINE_ON"), inked);

  // Started after an explicit initialisation, it makes no second child.
  const int children = first->transform->ChildCount();
  RunFrames(1);
  EXPECT_EQ(first->transform->ChildCount(), children);
}

}  // namespace
}  // namespace skerwind
