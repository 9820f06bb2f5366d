#include <gmock/gmock.h>

#include <set>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/gfx/render_texture.h"
#include "engine/serial/serializer.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/campaign/map/campaign_background.h"
#include "game/campaign/map/campaign_fog.h"
#include "game/campaign/map/link_spawner.h"
#include "game/campaigngen/map/campaign_frontier_numbers.h"
#include "game/campaigngen/map/campaign_triangles.h"
#include "game/campaigngen/map/line_frontier.h"
#include "game/campaigngen/map/line_frontier_graphic.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/canvas/ui_vertex_list_graphic.h"
#include "game/render/frontier/frontier.h"
#include "lab/campaign_map.h"
#include "lab/campaigns.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// A campaign built as a new game builds it, map and all.
class CampaignMapTest : public test::EngineTest {
 protected:
  CampaignMapTest() {
    report = maker.Make(5, Difficulty::Normal);
    campaign = CampaignManager::Instance()->GetCampaign();
  }

  template <class T>
  Ref<T> Step() {
    return campaign->GetComponentInChildren<T>(Inactive::Include);
  }

  lab::CampaignMaker maker;
  lab::CampaignReport report;
  Ref<Campaign> campaign;
};

TEST_F(CampaignMapTest, TheMapKeepsItsRulesAndComesBackAlikeFromTheSave) {
  const lab::MapReport map = lab::InspectMap(*campaign);
  EXPECT_THAT(map.faults, testing::IsEmpty());
  EXPECT_GT(map.triangles, 100);
  // Read back, as a load reads the file: the save in memory gave its pictures up with the campaign.
  maker.Load(Deserialize<CampaignSave>(Serialize(*report.save)));
  EXPECT_EQ(lab::InspectMap(*CampaignManager::Instance()->GetCampaign()).digest, map.digest);
}

class CampaignMapSeedsTest : public test::EngineTest {};

TEST_F(CampaignMapSeedsTest, MapsWhoseFacesPassALevelTwiceOrWhoseBorderLeansBackKeepTheirRules) {
  // Their first loops pass a level twice where a level hangs on one link, and each once folded
  // its border: the loops would not cut across the notch by it, and the band turned back.
  const struct {
    int seed;
    Difficulty difficulty;
  } cases[] = {{1725, Difficulty::Normal},
               {1177, Difficulty::Hard},
               {1467, Difficulty::Hard},
               {428, Difficulty::VeryHard}};
  lab::CampaignMaker maker;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    maker.Make(c.seed, c.difficulty);
    EXPECT_THAT(lab::InspectMap(*CampaignManager::Instance()->GetCampaign()).faults,
                testing::IsEmpty());
  }
}

TEST_F(CampaignMapSeedsTest, TheNumbersOfLongLinesStandOnTheMap) {
  // A detour takes so much of these lines' length that their fourth anchor from the bottom lies
  // within two columns of the grid's end: their numbers once stood on the end sample, which is
  // pinned to the border far below the map.
  const struct {
    int seed;
    Difficulty difficulty;
  } cases[] = {{71, Difficulty::Normal}, {430, Difficulty::Hard}, {811, Difficulty::Hard}};
  lab::CampaignMaker maker;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    maker.Make(c.seed, c.difficulty);
    const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
    const Ref<CampaignFrontierNumbers> numbers =
        campaign->GetComponentInChildren<CampaignFrontierNumbers>(Inactive::Include);
    ASSERT_GT(numbers->numbers.size(), 5u);
    for (const Ref<Text>& label : numbers->numbers) {
      const float y = label->transform->LocalPosition().y;
      EXPECT_GT(y, campaign->rect.YMin() - 5) << label->GetText();
      EXPECT_LT(y, campaign->rect.YMax() + 5) << label->GetText();
    }
    EXPECT_THAT(lab::InspectMap(*campaign).faults, testing::IsEmpty());
  }
}

TEST_F(CampaignMapTest, TheMapIsTheSameWhetherItsStepsRunInSlicesOrAtOnce) {
  const std::uint64_t sliced = lab::InspectMap(*campaign).digest;
  const Ref<Campaign> whole = Instantiate(Assets::Template<Campaign>("Campaign"));
  whole->Setup(report.save).Finish();
  EXPECT_EQ(lab::InspectMap(*whole).digest, sliced);
  whole->Destroy();
}

TEST_F(CampaignMapTest, TheCloudsAreDrawnOnlyWhileALevelAnimates) {
  const Ref<CampaignFog> fog = Step<CampaignFog>();
  EXPECT_FALSE(fog->IsEnabled());
  // On the map, as the map screen shows it: the levels step their states.
  campaign->sceneObject->transform->Parent()->sceneObject->SetActive(true);
  for (const Ref<LevelNode>& level : campaign->levels) level->sceneObject->SetActive(true);
  RunFrames(200);
  EXPECT_FALSE(fog->IsEnabled());
  const int before = fog->renders;
  RunFrames(5);
  EXPECT_EQ(fog->renders, before);
  const Ref<LevelNode> level = campaign->levels.back();
  level->GetComponentInChildren<LevelVisuals>(Inactive::Include)->cloudState->SetActive(true);
  RunFrames(5);
  EXPECT_TRUE(fog->IsEnabled());
  EXPECT_GE(fog->renders, before + 4);
  RunFrames(200);
  EXPECT_FALSE(fog->IsEnabled());
  const int settled = fog->renders;
  RunFrames(5);
  EXPECT_EQ(fog->renders, settled);
}

TEST_F(CampaignMapTest, EachLinkJoinsTwoLevelsAndStandsInBothAtEachOthersPlace) {
  const Ref<LinkSpawner> spawner = Step<LinkSpawner>();
  ASSERT_TRUE(spawner);
  EXPECT_TRUE(spawner->IsEnabled());
  size_t ends = 0;
  for (const Ref<LevelNode>& level : campaign->levels) {
    const std::vector<int>& connections = level->LevelStateRecord()->connections;
    ASSERT_EQ(level->links.size(), connections.size());
    for (size_t k = 0; k < connections.size(); ++k) {
      const LevelLink& link = *level->links[k];
      EXPECT_EQ(link.GetOtherLevel(level)->Index(), connections[k]);
      EXPECT_LT(link.level0->Index(), link.level1->Index());
    }
    ends += connections.size();
  }
  EXPECT_EQ(spawner->links.size() * 2, ends);
  EXPECT_EQ(spawner->arrowGraphic->verts->size(), 6 * spawner->links.size());
  EXPECT_EQ(spawner->arrowGraphic->tris.size(), 12 * spawner->links.size());
}

TEST_F(CampaignMapTest, ALinkFadesOverTheLastDepthBeforeTheFrontierReachesItsNearerEnd) {
  const Ref<LinkSpawner> spawner = Step<LinkSpawner>();
  const LevelLink& link = *spawner->links.back();
  const float nearer =
      static_cast<float>(std::min(link.level0->FrontierDepth(), link.level1->FrontierDepth()));
  const auto& verts = *spawner->linkGraphic->verts;
  const size_t first = 4 * (spawner->links.size() - 1);
  const struct {
    float depth;
    int alpha;
    float halfWidth;
  } cases[] = {{nearer - 2, 255, 0.45f},
               {nearer - 1, 255, 0.45f},
               {nearer - 0.5f, 128, 0.225f},
               {nearer, 0, 0},
               {nearer + 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("depth {}", c.depth));
    spawner->UpdateLinks(c.depth);
    EXPECT_NEAR(verts[first].color.a, c.alpha, 1);
    const Vec2 across = Vec2(verts[first].position) - Vec2(verts[first + 1].position);
    EXPECT_NEAR(glm::length(across) / 2, c.halfWidth, 1e-4f);
  }
}

TEST_F(CampaignMapTest, AnArrowPointsFromThePlayedLevelToTheOneOpenToPlay) {
  // The start's first link: both ends ahead of the frontier, which begins behind the start.
  LevelLink& link = *campaign->levels.front()->links.front();
  LevelState& from = *link.level0->LevelStateRecord();
  LevelState& to = *link.level1->LevelStateRecord();
  const struct {
    int played0, played1;
    bool open1;
    Vec2 target;
  } cases[] = {{0, 0, false, {0, 0}},
               {1, 0, false, {0, 0}},
               {1, 0, true, {0.8f, 0}},
               {1, 1, true, {1, 1}},
               {0, 1, true, {0, 0.8f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("played {} {}, open {}", c.played0, c.played1, c.open1));
    from.playCount = static_cast<uint8_t>(c.played0);
    to.playCount = static_cast<uint8_t>(c.played1);
    to.SetUnlocked(c.open1);
    link.Update(2);
    EXPECT_NEAR(link.uTarget.x, c.target.x, 1e-6f);
    EXPECT_NEAR(link.uTarget.y, c.target.y, 1e-6f);
    EXPECT_EQ(link.speed, 2);
  }
  // A window already at its target does not move.
  link.uCurrent = link.uTarget;
  link.Update(1);
  EXPECT_FALSE(link.enabled);
}

TEST_F(CampaignMapTest, TheGroundSplitsAlongTheFrontierIntoTheOverrunAndTheRest) {
  const Ref<CampaignBackground> ground = Step<CampaignBackground>();
  const Ref<CampaignTriangles> mesh = Step<CampaignTriangles>();
  const Ref<LineFrontier> lines = Step<LineFrontier>();
  for (const Ref<LevelNode>& level : campaign->levels) {
    level->GetComponentInChildren<LevelVisuals>(Inactive::Include)->cloudState->SetActive(true);
  }
  lines->mainLineAnim->SetTargetAndCurrent(3);
  ground->UpdateTriangles();
  EXPECT_EQ(ground->lastDepth, 3);
  const int v = static_cast<int>(mesh->verts.size());
  const auto depthOf = [&](int index) { return mesh->verts.at(index).frontierDepth; };
  for (size_t t = 0; t < ground->tris0.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const int index = ground->tris0[t + k];
      if (index < v) EXPECT_LE(depthOf(index), 3);
    }
  }
  for (size_t t = 0; t < ground->tris1.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const int index = ground->tris1[t + k];
      if (index < v) EXPECT_GT(depthOf(index), 3);
    }
  }
  // The frontier's own vertexes lie on the line between the rows it stands between.
  lines->mainLineAnim->SetTargetAndCurrent(2.5f);
  const Vec2 middle = (lines->At(6, 40).pos + lines->At(7, 40).pos) / 2.0f;
  EXPECT_NEAR((*ground->verts0)[v + 40].position.x, middle.x, 1e-4f);
  EXPECT_NEAR((*ground->verts0)[v + 40].position.y, middle.y, 1e-4f);
}

// The sea past the map's outermost columns shows about the revealed levels as the map's own
// triangles do: a triangle once the level of any of its corners is out of the clouds, so that each
// quad of it shows whole where the column passes from one level's vertexes to another's. A built
// map's outer columns belong to its start and its end alone, so the middle vertex of the left one
// is given to another level here.
TEST_F(CampaignMapTest, TheSeaPastTheMapsEndsShowsWholeAboutARevealedLevel) {
  const Ref<CampaignBackground> ground = Step<CampaignBackground>();
  const Ref<CampaignTriangles> mesh = Step<CampaignTriangles>();
  const Ref<LineFrontier> lines = Step<LineFrontier>();
  std::vector<int> column;
  const float left = std::ranges::min(mesh->verts, {}, [](const auto& v) { return v.pos.x; }).pos.x;
  for (size_t i = 0; i < mesh->verts.size(); ++i)
    if (mesh->verts[i].pos.x == left) column.push_back(static_cast<int>(i));
  ASSERT_GE(column.size(), 3u);
  std::ranges::sort(column, {}, [&](int i) { return mesh->verts[i].pos.y; });
  const int other = mesh->verts[column[0]].levelIndex == 1 ? 2 : 1;
  mesh->verts[column[column.size() / 2]].levelIndex = other;
  ground->OnCampaignGeneration(campaign).Finish();

  const std::vector<CanvasVertex>& verts = *ground->verts0;
  // A far corner of the skirt lies straight out from the vertex of the column that it continues.
  const auto levelOf = [&](int index) {
    if (static_cast<size_t>(index) < mesh->verts.size()) return mesh->verts[index].levelIndex;
    const Vec3 far = verts.at(index).position;
    for (const CampaignTriangles::Vertex& v : mesh->verts)
      if (v.pos.y == far.y && std::abs(std::abs(far.x - v.pos.x) - 1000) < 1e-2f)
        return v.levelIndex;
    ADD_FAILURE() << "no column vertex for the skirt's vertex " << index;
    return -1;
  };
  for (size_t i = 0; i < campaign->levels.size(); ++i)
    LevelVisuals::CloudStateOf(campaign->levels[i])->SetActive(static_cast<int>(i) == other);
  ground->UpdateTriangles();
  std::set<std::array<int, 3>> drawn;
  for (const std::vector<int>* side : {&ground->tris0, &ground->tris1}) {
    for (size_t t = 0; t + 2 < side->size(); t += 3) {
      std::array corners{(*side)[t], (*side)[t + 1], (*side)[t + 2]};
      std::ranges::sort(corners);
      drawn.insert(corners);
    }
  }
  const size_t skirtStart = mesh->verts.size() + lines->sizeY;
  int shown = 0;
  for (const CampaignBackground::SkirtTriangle& t : ground->skirt) {
    std::array corners{t.a, t.b, t.c};
    std::ranges::sort(corners);
    ASSERT_GE(static_cast<size_t>(corners[2]), skirtStart);
    const bool revealed = std::ranges::any_of(corners, [&](int i) { return levelOf(i) == other; });
    EXPECT_EQ(drawn.contains(corners), revealed)
        << corners[0] << " " << corners[1] << " " << corners[2];
    shown += revealed;
  }
  // Both quads by the middle vertex, whole.
  EXPECT_EQ(shown, 4);
}

TEST_F(CampaignMapTest, TheCloudsCoverOnlyTrianglesThatTouchACloudedLevel) {
  const Ref<CampaignFog> fog = Step<CampaignFog>();
  ASSERT_TRUE(fog->renderTex);
  EXPECT_EQ(fog->renderTex->Size().y, 32);
  const int width =
      ClosestPowerOfTwo(static_cast<int>(campaign->rect.width / campaign->rect.height * 32));
  EXPECT_EQ(fog->renderTex->Size().x, width);
  EXPECT_FLOAT_EQ(fog->extents.y, campaign->rect.YMax() + 10);
  EXPECT_FLOAT_EQ(fog->extents.x, fog->extents.y * static_cast<float>(width / 32));
  // Unplayed, most of the map lies under the clouds.
  EXPECT_GT(fog->graphic->tris.size(), 0u);
  for (const Ref<LevelNode>& level : campaign->levels) {
    const auto cloud = level->GetComponentInChildren<LevelVisuals>(Inactive::Include)->cloudState;
    cloud->SetActive(true);
    cloud->ForceToTarget();
  }
  fog->Render();
  fog->UpdateTriangles();
  EXPECT_THAT(fog->graphic->tris, testing::IsEmpty());
  for (const Color32& color : fog->colors) EXPECT_EQ(color.r, 0);
}

TEST_F(CampaignMapTest, EachStepOfTheFrontierIsNumberedOnceAndGoesAsTheFrontierPassesIt) {
  const Ref<CampaignFrontierNumbers> numbers = Step<CampaignFrontierNumbers>();
  const Ref<LineFrontier> lines = Step<LineFrontier>();
  ASSERT_GT(numbers->numbers.size(), 5u);
  EXPECT_FALSE(numbers->bundleText->sceneObject->IsActiveSelf());
  std::set<std::string> texts;
  for (const Ref<Text>& label : numbers->numbers) {
    EXPECT_TRUE(texts.insert(label->GetText()).second) << label->GetText();
    const int number = std::stoi(label->GetText());
    EXPECT_GE(number, 1);
    EXPECT_LE(number, campaign->FrontierDepth());
  }
  const auto shown = [&] {
    return std::ranges::count_if(numbers->numbers, [](const Ref<Text>& label) {
      return label->sceneObject->IsActiveSelf();
    });
  };
  lines->mainLineAnim->SetCurrent(-2);
  EXPECT_EQ(shown(), std::ssize(numbers->numbers));
  lines->mainLineAnim->SetCurrent(static_cast<float>(campaign->FrontierDepth()));
  EXPECT_EQ(shown(), 0);
  // The next step's numbers brighten.
  const float resting = numbers->numbers.front()->GetColor().a;
  lines->nextLineAnim->SetCurrent(100);
  for (const Ref<Text>& label : numbers->numbers) EXPECT_FLOAT_EQ(label->GetColor().a, 0.85f);
  lines->nextLineAnim->SetCurrent(-10);
  EXPECT_FLOAT_EQ(numbers->numbers.front()->GetColor().a, resting);
}

// The lines of a built map: a common line for each row, named for it, shown only ahead of the
// frontier, the next step's at 0.65 and the rest at the template's alpha; the main line on the
// saved position, black at 0.8 and 1 wide at rest, opaque and 2 wide darkened.
TEST_F(CampaignMapTest, TheFrontiersLinesShowTheDepthsAheadAndTheMainLineDarkens) {
  const Ref<LineFrontier> lines = Step<LineFrontier>();
  ASSERT_TRUE(lines->commonLine && lines->mainLine);
  ASSERT_EQ(lines->sizeX, campaign->FrontierDepth() + 8);
  ASSERT_EQ(std::ssize(lines->commonLines), lines->sizeX);
  const int p = report.save->vikingFrontierPosition;
  EXPECT_EQ(lines->mainLine->frontierDepth(), static_cast<float>(p));
  const float faint = lines->commonLine->GetColor().a;
  ASSERT_NE(faint, 0.65f);
  const auto expectRows = [&](int shownFrom, int nextUpTo) {
    for (int d = 0; d < lines->sizeX; ++d) {
      SCOPED_TRACE(fmt::format("row {}", d));
      const Ref<LineFrontierGraphic>& line = lines->commonLines[d];
      EXPECT_EQ(line->frontierDepth(), static_cast<float>(d - 4));
      EXPECT_EQ(line->sceneObject->Name(),
                fmt::format("{} {}", lines->commonLine->sceneObject->Name(), d));
      EXPECT_EQ(line->sceneObject->IsActiveSelf(), d - 4 >= shownFrom);
      EXPECT_FLOAT_EQ(line->GetColor().a, d - 4 <= nextUpTo ? 0.65f : faint);
    }
  };
  // As built: the next step is one beyond the frontier.
  expectRows(p + 1, p + 1);
  lines->mainLineAnim->SetCurrent(static_cast<float>(p) + 2.5f);
  lines->nextLineAnim->SetCurrent(static_cast<float>(p) + 3);
  expectRows(p + 3, p + 3);

  const struct {
    float darken, width, alpha;
  } looks[] = {{1, 2, 1}, {0, 1, 0.8f}};
  for (const auto& look : looks) {
    lines->darkenAnim->SetCurrent(look.darken);
    EXPECT_FLOAT_EQ(lines->mainLine->width(), look.width);
    const Color color = lines->mainLine->GetColor();
    EXPECT_EQ(Vec3(color.r, color.g, color.b), Vec3(0));
    EXPECT_FLOAT_EQ(color.a, look.alpha);
  }
}

TEST_F(CampaignMapTest, TheFrontierCoversTheMapAndShowsTheSavedPosition) {
  const Ref<Frontier> frontier = Step<Frontier>();
  EXPECT_TRUE(frontier->IsEnabled());
  EXPECT_EQ(frontier->currentDepthTarget(), report.save->vikingFrontierPosition);
  EXPECT_FLOAT_EQ(frontier->totalRect.YMax(), campaign->rect.YMax() + 2);
  EXPECT_FLOAT_EQ(frontier->totalRect.Center().x, 0);
}

}  // namespace
}  // namespace skerwind

namespace skerwind {
namespace {

class PoolableLayerTest : public test::EngineTest {};

TEST_F(PoolableLayerTest, ALayerFadesInAndOutAndGoesBackToItsPoolOnceUnseen) {
  const Ref<SceneObject> root = SceneObject::Create("Layers");
  LocalPool<PoolableListGrpahic> pool(PoolableListGrpahic::Create(root->transform));
  const Ref<PoolableListGrpahic> layer = pool.GetInstance();
  ASSERT_TRUE(layer->canvasGroup);
  EXPECT_TRUE(layer->sceneObject->IsActiveSelf());
  layer->canvasGroup->SetAlpha(0);
  RunFrames(60);
  EXPECT_EQ(layer->canvasGroup->alpha, 1);
  EXPECT_FALSE(layer->IsEnabled());  // At rest it costs nothing.

  layer->SetOn(false);
  EXPECT_TRUE(layer->IsEnabled());
  RunFrames(2);
  EXPECT_GT(layer->canvasGroup->alpha, 0);
  EXPECT_LT(layer->canvasGroup->alpha, 1);
  RunFrames(60);
  EXPECT_EQ(layer->canvasGroup->alpha, 0);
  EXPECT_FALSE(layer->sceneObject->IsActiveSelf());
  EXPECT_EQ(pool.Available().size(), 1u);
}

}  // namespace
}  // namespace skerwind
