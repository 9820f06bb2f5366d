/*
 * Checks the map of a built campaign and draws it to picture files. The inspection adds up the
 * time of the map steps, folds loops, mesh and frontier samples into one digest, and then runs
 * four checks that append a sentence to the same report for what they find, so a broken map still
 * yields its numbers. It leaves the campaign as it was. The drawing does not: it rewrites level
 * records and animators to stage a game some turns in, then runs the world's frames under a camera
 * of its own. A caller that wants both should therefore inspect first.
 */
#include "lab/campaign_map.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/canvas/text/text.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/math/hash.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/campaign/map/link_spawner.h"
#include "game/campaigngen/map/campaign_frontier_numbers.h"
#include "game/campaigngen/map/campaign_loops.h"
#include "game/campaigngen/map/campaign_triangles.h"
#include "game/campaigngen/map/line_frontier.h"
#include "game/campaigngen/map/line_frontier_graphic.h"
#include "game/foundation/animators/animated_state.h"
#include "game/profile/records/campaign_save.h"

namespace lab {

using namespace skerwind;

namespace {

/// The steps that build the map, by the names that their records carry.
constexpr std::string_view kMapSteps[] = {
    "CampaignLoops",           "CampaignTriangles",  "LineFrontier", "LinkSpawner",
    "CampaignFrontierNumbers", "CampaignBackground", "CampaignFog",  "Frontier",
    "CampaignRendererSorter"};

/// What the map camera may show beyond the map's rectangle.
constexpr Vec2 kVisibleMargin{20, 30};
/// Between the sample points of the coverage test, off the grid of whole numbers so that a point
/// falls on an edge only by accident.
constexpr float kCoverageStep = 1.37f;

void Fold(std::uint64_t& hash, std::uint64_t value) { hash = HashCombine(hash, value); }

// Twice the signed area of the triangle a, b, p: positive when the three run counter-clockwise
// with y up, negative when clockwise, zero when in one line. For (0,0), (2,0), (0,1) it is 2 * 1 -
// 0 * 0 = 2.
float Cross(Vec2 a, Vec2 b, Vec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Takes the first loop as the outer boundary and tests that choice by length, ends and direction.
// There must be at least one level state, and the first loop must hold a level, since front() and
// back() are taken without a test.
void CheckOuterLoop(const Campaign& campaign, const CampaignLoops& loops, MapReport& report) {
  const auto& levels = campaign.CampaignSave()->levelStates;
  if (loops.loops.empty()) {
    report.faults.push_back("the map has no loops");
    return;
  }
  const Loop& outer = loops.loops.front();
  for (size_t l = 1; l < loops.loops.size(); ++l) {
    if (loops.loops[l].size() >= outer.size()) {
      report.faults.push_back("a loop is as long as the outer boundary");
      break;
    }
  }
  if (outer.front() != levels.front())
    report.faults.push_back("the outer boundary starts elsewhere");
  if (std::ranges::find(outer, levels.back()) == outer.end())
    report.faults.push_back("the outer boundary misses the end level");
  // The shoelace sum, which is twice the signed area; the modulo joins the last level to the
  // first. The clockwise corners (0,0), (0,1), (1,0) give 0 - 1 + 0 = -1, so a proper boundary is
  // below zero, and one without area is reported too.
  float area = 0;
  for (size_t i = 0; i < outer.size(); ++i) {
    const Vec2 a = outer[i]->Pos();
    const Vec2 b = outer[(i + 1) % outer.size()]->Pos();
    area += a.x * b.y - b.x * a.y;
  }
  if (area >= 0) report.faults.push_back("the outer boundary does not run clockwise");
}

// Tests the winding of the triangles first, then samples the visible map point by point against
// all of them. The first pass reads through at(), so the plain indexing further down meets indices
// that have already been checked.
void CheckCoverage(const Campaign& campaign, const CampaignTriangles& mesh, MapReport& report) {
  const auto& verts = mesh.verts;
  const auto& tris = mesh.tris;
  // Counter-clockwise triangles add 1 and the rest, even those without area, take 1 away. The sum
  // reaches the triangle count in size only if all agree: ten triangles with one reversed give 9 -
  // 1 = 8.
  int wound = 0;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const float turn =
        Cross(verts.at(tris[t]).pos, verts.at(tris[t + 1]).pos, verts.at(tris[t + 2]).pos);
    if (turn == 0) report.faults.push_back(fmt::format("triangle {} has no area", t / 3));
    wound += turn > 0 ? 1 : -1;
  }
  if (std::abs(wound) != static_cast<int>(tris.size() / 3)) {
    // Named by their first corner, against the way that most are wound.
    std::string odd;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      const float turn = Cross(verts[tris[t]].pos, verts[tris[t + 1]].pos, verts[tris[t + 2]].pos);
      // Stops adding once the text has 80 characters, which keeps the fault readable for a badly
      // broken mesh. At a tie, wound is 0 and the counter-clockwise ones are listed.
      if ((turn > 0) != (wound > 0) && odd.size() < 80) {
        odd += fmt::format(" {}-{}-{}", tris[t], tris[t + 1], tris[t + 2]);
      }
    }
    report.faults.push_back(
        fmt::format("the triangles are not all wound alike:{} (band from {}, ring from {})", odd,
                    mesh.innerLoopStart, mesh.outerLoopStart));
  }
  const Rect& rect = campaign.rect;
  int missed = 0;
  int doubled = 0;
  Vec2 firstMissed{};
  // Each point costs a pass over all the triangles, so halving the step makes this about four
  // times slower.
  for (float y = rect.YMin() - kVisibleMargin.y; y <= rect.YMax() + kVisibleMargin.y;
       y += kCoverageStep) {
    for (float x = rect.XMin() - kVisibleMargin.x; x <= rect.XMax() + kVisibleMargin.x;
         x += kCoverageStep) {
      const Vec2 p(x, y);
      int inside = 0;
      int touching = 0;
      for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vec2 a = verts[tris[t]].pos;
        const Vec2 b = verts[tris[t + 1]].pos;
        const Vec2 c = verts[tris[t + 2]].pos;
        const float d0 = Cross(a, b, p);
        const float d1 = Cross(b, c, p);
        const float d2 = Cross(c, a, p);
        // Accepts either winding, so a reversed triangle still covers its place. The test is
        // strict: a point on a shared edge lies inside neither neighbour and is not taken for an
        // overlap.
        if ((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0)) ++inside;
        // A place on an edge, within rounding, is covered by the triangles on both sides.
        constexpr float kOnEdge = 1e-3f;
        // The tolerance applies to the cross product, which is the distance from the edge times
        // the edge's length. Along an edge 10 long it reaches 0.0001 to the side.
        if ((d0 > -kOnEdge && d1 > -kOnEdge && d2 > -kOnEdge) ||
            (d0 < kOnEdge && d1 < kOnEdge && d2 < kOnEdge))
          ++touching;
      }
      // Must come before the count goes up, because a count of zero is what marks the first miss.
      if (touching == 0 && missed == 0) firstMissed = p;
      missed += touching == 0;
      doubled += inside > 1;
    }
  }
  if (missed) {
    report.faults.push_back(
        fmt::format("{} places of the map lie in no triangle, the first at ({}, {})", missed,
                    firstMissed.x, firstMissed.y));
  }
  if (doubled)
    report.faults.push_back(fmt::format("{} places of the map lie in two triangles", doubled));
}

// Follows each frontier row through the mesh: it has to start on the top border, end on the bottom
// one, and step from edge to edge within single triangles. Corners are sorted before they are
// stored, so a lookup does not depend on winding or on the first corner.
void CheckLines(const CampaignTriangles& mesh, const LineFrontier& lines, MapReport& report) {
  std::set<std::array<int, 3>> triangles;
  for (size_t t = 0; t + 2 < mesh.tris.size(); t += 3) {
    std::array<int, 3> corners{mesh.tris[t], mesh.tris[t + 1], mesh.tris[t + 2]};
    std::ranges::sort(corners);
    triangles.insert(corners);
  }
  // The height of the outer ring's first vertex stands for the top border and its negative for the
  // bottom, so the mesh must be centred on y = 0. Heights are compared exactly, without tolerance.
  const float top = mesh.verts.at(mesh.outerLoopStart).pos.y;
  const auto onBorder = [&](const LineFrontier::Anchor& anchor, float y) {
    return anchor.vert0.pos.y == y && anchor.vert1.pos.y == y;
  };
  for (int row = 0; row < std::ssize(lines.anchorLists); ++row) {
    const auto& line = lines.anchorLists[row];
    if (line.empty() || !onBorder(*line.front(), top) || !onBorder(*line.back(), -top)) {
      const auto describe = [&](const LineFrontier::Anchor& a) {
        return fmt::format("{}({},{} d{})-{}({},{} d{})", a.index0, a.vert0.pos.x, a.vert0.pos.y,
                           a.vert0.frontierDepth, a.index1, a.vert1.pos.x, a.vert1.pos.y,
                           a.vert1.frontierDepth);
      };
      report.faults.push_back(fmt::format(
          "frontier row {} does not run from top to bottom: {} to {}", row,
          line.empty() ? "" : describe(*line.front()), line.empty() ? "" : describe(*line.back())));
      // A row that fails here gets this one fault; its jumps and samples are not looked at.
      continue;
    }
    // Two edges of one triangle have three corners between them. Anchors 4-7 and 7-9 give 4, 7, 9,
    // which must be a triangle of the mesh; 4-7 and 8-9 give four corners, and a repeated anchor
    // gives two, both of them jumps. The set hands its corners over in ascending order, matching
    // the sorted triples.
    for (size_t k = 1; k < line.size(); ++k) {
      std::set<int> corners{line[k - 1]->index0, line[k - 1]->index1, line[k]->index0,
                            line[k]->index1};
      std::array<int, 3> triangle{};
      if (corners.size() == 3) std::ranges::copy(corners, triangle.begin());
      if (corners.size() != 3 || !triangles.contains(triangle)) {
        report.faults.push_back(fmt::format("frontier row {} jumps at its anchor {}", row, k));
        break;
      }
    }
    // Reads the row as one run of sizeY points, which relies on At keeping a row's samples next to
    // each other.
    for (const LineFrontier::Point& p : std::span(&lines.At(row, 0), lines.sizeY)) {
      if (!std::isfinite(p.pos.x) || !std::isfinite(p.pos.y)) {
        report.faults.push_back(fmt::format("frontier row {} has a sample at no place", row));
        break;
      }
    }
  }
}

/// No number of the frontier stands on the first or the last sample of its line, which are pinned
/// to the borders of the triangulation, far beyond the shown map, where no player sees it.
void CheckNumbers(const Campaign& campaign, const LineFrontier& lines, MapReport& report) {
  const Ref<CampaignFrontierNumbers> numbers =
      campaign.GetComponentInChildren<CampaignFrontierNumbers>(Inactive::Include);
  // Numbers are optional: a map without them is no fault.
  if (!numbers) return;
  // The text has to begin with a whole number, or stoi throws. A label "3" gives row 2 + padding.
  for (const Ref<Text>& label : numbers->numbers) {
    // The number k labels the line between the depths k - 1 and k.
    const int row = std::stoi(label->GetText()) - 1 + LineFrontier::padding;
    if (row < 0 || row >= lines.sizeX) {
      report.faults.push_back(fmt::format("the number {} has no line", label->GetText()));
      continue;
    }
    const Vec2 at(label->transform->LocalPosition());
    for (const int end : {0, lines.sizeY - 1}) {
      // Height alone decides, within one unit, as the borders are level lines.
      if (std::abs(at.y - lines.At(row, end).pos.y) < 1) {
        report.faults.push_back(
            fmt::format("the number {} stands at ({:.1f}, {:.1f}), on its line's end at the border",
                        label->GetText(), at.x, at.y));
      }
    }
  }
}

}  // namespace

MapReport InspectMap(const Campaign& campaign) {
  MapReport report;
  for (const auto& [name, milliseconds] : campaign.stepMilliseconds) {
    if (std::ranges::find(kMapSteps, name) != std::end(kMapSteps)) report.buildMs += milliseconds;
  }
  const Ref<CampaignLoops> loops =
      campaign.GetComponentInChildren<CampaignLoops>(Inactive::Include);
  const Ref<CampaignTriangles> mesh =
      campaign.GetComponentInChildren<CampaignTriangles>(Inactive::Include);
  const Ref<LineFrontier> lines = campaign.GetComponentInChildren<LineFrontier>(Inactive::Include);
  // The frontier numbers are not required here. On this early return the build time is already
  // summed, while digest and counts stay at zero.
  if (!loops || !mesh || !lines) {
    report.faults.push_back("the campaign has no map steps");
    return report;
  }
  // Lengths go in ahead of the contents, so that the loops 1, 2 | 3 and 1 | 2, 3 do not feed in
  // the same values.
  std::uint64_t hash = Hash(static_cast<int>(loops->loops.size()));
  for (const Loop& loop : loops->loops) {
    Fold(hash, Hash(static_cast<int>(loop.size())));
    for (const auto& level : loop) Fold(hash, Hash(int{level->index}));
  }
  for (const CampaignTriangles::Vertex& v : mesh->verts) {
    Fold(hash, Hash(v.pos));
    Fold(hash, Hash(v.frontierDepth));
    Fold(hash, Hash(v.levelIndex));
  }
  for (const int index : mesh->tris) Fold(hash, Hash(index));
  for (const LineFrontier::Point& p : lines->points) {
    Fold(hash, Hash(p.pos));
    Fold(hash, Hash(p.vert0));
    Fold(hash, Hash(p.vert1));
  }
  report.digest = hash;
  report.triangles = static_cast<int>(mesh->tris.size() / 3);
  for (const auto& line : lines->anchorLists) report.anchors += static_cast<int>(line.size());
  CheckOuterLoop(campaign, *loops, report);
  CheckCoverage(campaign, *mesh, report);
  CheckLines(*mesh, *lines, report);
  CheckNumbers(campaign, *lines, report);
  return report;
}

void ShootMap(Campaign& campaign, const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  const Ref<Transform> container = campaign.transform->Parent();
  if (container) container->sceneObject->SetActive(true);
  // The map some turns in: the first levels played and out of the clouds, those beside them open,
  // and the frontier three steps on, caught in the middle of its move.
  const int played = std::min(4, campaign.FrontierDepth() / 2);
  // At a frontier depth of 10, played is min(4, 5) = 4: levels up to depth 4 count as played, up
  // to 5 are unlocked, and up to 7 have their cloud state switched on.
  for (const Ref<LevelNode>& level : campaign.levels) {
    level->sceneObject->SetActive(true);
    LevelState& record = *level->LevelStateRecord();
    if (record.frontierDepth <= played) record.playCount = 1;
    if (record.frontierDepth <= played + 1) record.SetUnlocked(true);
    const Ref<LevelVisuals> visuals =
        level->GetComponentInChildren<LevelVisuals>(Inactive::Include);
    if (visuals && visuals->cloudState && record.frontierDepth <= played + 3) {
      visuals->cloudState->SetActive(true);
    }
  }
  if (const Ref<LinkSpawner> links =
          campaign.GetComponentInChildren<LinkSpawner>(Inactive::Include)) {
    for (const auto& link : links->links) link->Update(1);
  }
  if (const Ref<LineFrontier> lines =
          campaign.GetComponentInChildren<LineFrontier>(Inactive::Include)) {
    // Target and current value are set together, so the animators have no way left to go during
    // the frames run before each picture. With played at 4 the lines stand at 3.5 and 5.
    lines->mainLineAnim->SetTargetAndCurrent(static_cast<float>(played) - 0.5f);
    lines->nextLineAnim->SetTargetAndCurrent(static_cast<float>(played) + 1);
    lines->darkenAnim->SetTargetAndCurrent(0.6f);
  }
  const Ref<Camera> camera = SceneObject::Create("Map Camera")->AddComponent<Camera>();
  camera->orthographic = true;
  camera->backgroundColor = Color(0.18f, 0.36f, 0.38f);
  // From z = -20, looking towards z = 0, these planes take in z = -19.9 to z = 80.
  camera->nearClip = 0.1f;
  camera->farClip = 100;
  const auto shoot = [&](Vec2Int size, Vec2 centre, float halfHeight, const std::string& suffix) {
    Screen::ReportSize(size, false);
    camera->orthographicSize = halfHeight;
    camera->transform->SetPosition(Vec3(centre, -20));
    camera->transform->LookAt(Vec3(centre, 0));
    // Lets 40 / 30, about 1.3 seconds, of game time pass at the new screen size before the
    // capture. The second picture is that much later than the first.
    for (int i = 0; i < 40; ++i) World::RunFrame(1.0f / 30);
    Graphics::CaptureScreen().SavePng(folder / (name + suffix + ".png"));
  };
  const Rect& rect = campaign.rect;
  // The picture is four times as wide as high, so it shows 8 * width / 4 * 0.55 = 1.1 times the
  // map's width. The map's height plays no part.
  shoot({1920, 480}, rect.Center(), rect.width / 4 * 0.55f, "");
  const Vec2 start = campaign.CampaignSave()->levelStates.front()->Pos();
  // Half the shown width is 32 * 1280 / 720, about 57, so the start level, 50 left of the centre,
  // stands about 7 units in from the left edge.
  shoot({1280, 720}, start + Vec2(50, 0), 32, "-start");
  Destroy(camera->sceneObject);
}

}  // namespace lab
