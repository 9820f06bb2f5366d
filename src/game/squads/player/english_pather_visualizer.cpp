/*
 * Shows a squad's destination as a marker at the target's end point and a trail of dots leading
 * there. A new target moves the marker and the nav spot highlight, then the target's field is
 * walked once from the hero, or from the squad when there is none, and the dots are written into a
 * mesh. After that the trail is not traced again: the per-frame update lowers the remaining
 * distance as the squad advances and passes it to the material with the faded opacities. The
 * meshes come from a stack shared by the visualizers and go back to it on destruction.
 */
#include "game/squads/player/english_pather_visualizer.h"

#include <algorithm>
#include <span>

#include "engine/core/asset.h"
#include "engine/core/time.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/math/extra_math.h"
#include "game/heroes/hero_definition.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/standard.h"

namespace skerwind {

DECLARE(EnglishPatherVisualizer) { FIELDS(pathEnd, path); }

// Meshes given back by destroyed visualizers. Taking one removes it from the stack, so two live
// trails do not write into the same mesh.
std::vector<Ref<Mesh>> EnglishPatherVisualizer::meshStack;
int EnglishPatherVisualizer::meshIndex = 0;

namespace {

const PropertyId kFill("_Fill");
const PropertyId kOutline("_Outline");
const PropertyId kShade("_Shade");
const PropertyId kNavDist("_NavDist");
const PropertyId kRadius("_Radius");
const PropertyId kColor("_Color");

/// The four corners of a dot, which its shader spreads the quad by.
constexpr Vec2 kCorners[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
// Multiplied by the frame time to give the share of the gap closed: at 60 frames a second, a sixth
// per frame.
constexpr float kFadeRate = 10;
constexpr float kHighlightGain = 1.2f;
constexpr float kShadeShare = 0.3f;
constexpr float kBoundsSize = 1000;

/// A trail's vertices, kept from order to order: all but those of the last trail's dots are empty.
struct TrailRoom {
  std::vector<Vec3> positions;
  std::vector<Vec2> corners;
  std::vector<Vec2> left;
  size_t filled = 0;  ///< Vertices of the last trail's dots.

  /// Empty, and room for `vertices`.
  void Clear(size_t vertices) {
    // Vertices past `filled` are empty already, so clearing stops there: after a trail of 50 dots,
    // 200 vertices are reset. The arrays grow but do not shrink.
    std::fill_n(positions.begin(), filled, Vec3(0));
    std::fill_n(corners.begin(), filled, Vec2(0));
    std::fill_n(left.begin(), filled, Vec2(0));
    filled = 0;
    if (positions.size() >= vertices) return;
    positions.resize(vertices, Vec3(0));
    corners.resize(vertices, Vec2(0));
    left.resize(vertices, Vec2(0));
  }
};

/// Writes a trail of dots into `mesh`, padding with empty quads.
void WriteTrail(Mesh& mesh, const std::vector<EnglishPatherVisualizer::Dot>& dots) {
  // Every order writes the whole mesh, most of it padding, which is kept rather than made anew.
  static TrailRoom room;
  // At least 256 quads, or 1024 vertices, because the index list made in `GetMesh` refers to that
  // many. A trail of 50 dots fills 200 and leaves 824 at zero, whose quads have no area and draw
  // nothing.
  const size_t vertices = std::max<size_t>(dots.size(), EnglishPatherVisualizer::kQuads) * 4;
  room.Clear(vertices);
  room.filled = dots.size() * 4;
  for (size_t q = 0; q < dots.size(); ++q) {
    for (int c = 0; c < 4; ++c) {
      room.positions[q * 4 + c] = dots[q].centre;
      room.corners[q * 4 + c] = kCorners[c];
      room.left[q * 4 + c] = Vec2(dots[q].distLeft, 0);
    }
  }
  const Bounds keep = mesh.GetBounds();
  mesh.SetVertices(std::span(room.positions).first(vertices));
  mesh.SetUvs(0, std::span(room.corners).first(vertices));
  mesh.SetUvs(1, std::span(room.left).first(vertices));
  // The dots are placed by their shader, so the bounds stay wide.
  mesh.SetBounds(keep);
}

}  // namespace

Ref<Mesh> EnglishPatherVisualizer::GetMesh() {
  if (!meshStack.empty()) {
    const Ref<Mesh> reused = meshStack.back();
    meshStack.pop_back();
    // An empty reference on the stack is dropped, and a new mesh is made instead.
    if (reused) return reused;
  }
  const Ref<Mesh> mesh = CreateAsset<Mesh>();
  mesh->SetName(fmt::format("PathMesh {}", meshIndex));
  std::vector<Vec3> positions(kQuads * 4, Vec3(0));
  std::vector<int> indices;
  indices.reserve(kQuads * 6);
  for (int q = 0; q < kQuads; ++q) {
    // Two triangles share a diagonal of the quad: quad 1 gets 4, 5, 6 and 6, 7, 4. The indices are
    // written once here, as `WriteTrail` changes vertices and not triangles.
    for (int i : {0, 1, 2, 2, 3, 0}) indices.push_back(q * 4 + i);
  }
  mesh->SetVertices(positions);
  mesh->SetUvs(0, std::vector<Vec2>(kQuads * 4, Vec2(0)));
  mesh->SetUvs(1, std::vector<Vec2>(kQuads * 4, Vec2(0)));
  mesh->SetTriangles(indices);
  mesh->SetBounds(Bounds(Vec3(0, static_cast<float>(meshIndex), 0), Vec3(kBoundsSize)));
  ++meshIndex;
  return mesh;
}

void EnglishPatherVisualizer::SquadSetup(Ref<Squad> squad) {
  enSquad = squad.As<EnglishSquad>();
  // A dead squad gives up its highlight on the spot; the marker and trail are left to the fades in
  // `LateUpdate`.
  squad->onAllDead.Add(this, [this] { SetNavSpot({}); });
  if (pathEnd) {
    pathEndMf = pathEnd->GetComponentInChildren<MeshFilter>(Inactive::Include);
    pathEndMr = pathEnd->GetComponentInChildren<MeshRenderer>(Inactive::Include);
  }
  if (path) {
    pathMf = path->GetComponentInChildren<MeshFilter>(Inactive::Include);
    pathMr = path->GetComponentInChildren<MeshRenderer>(Inactive::Include);
  }
  if (pathMf) pathMf->mesh = GetMesh();
}

void EnglishPatherVisualizer::OnStart() {
  const Color heroColor = enSquad && enSquad->hero ? enSquad->hero->GetColor() : kWhite;
  highlightColor = Color(heroColor.r * kHighlightGain, heroColor.g * kHighlightGain,
                         heroColor.b * kHighlightGain, 1);
  pathEndBlock.SetColor(kColor, highlightColor);
  pathBlock.SetColor(kColor, highlightColor);
  if (pathEndMr) pathEndMr->properties = pathEndBlock;
  if (pathMr) pathMr->properties = pathBlock;
}

void EnglishPatherVisualizer::SetNavSpot(Ref<NavSpot> spot) {
  // Returning early on the same spot keeps the calls paired, one removal for one highlight added.
  if (spot == navSpot) return;
  if (navSpot) navSpot->RemoveHighlight(this);
  navSpot = spot;
  if (navSpot) navSpot->AddHighlight(this);
}

void EnglishPatherVisualizer::SetPathEnd(Ref<IPathTarget> target) {
  if (pathEnd && target) {
    pathEnd->transform->SetPosition(target->EndPointPosition() + offset);
    if (pathEndMf) pathEndMf->mesh = target->EndPointMesh();
  }
  // A target that is no nav spot, or no target, converts to an empty reference and so clears the
  // former highlight. The marker itself stays put when there is no target.
  SetNavSpot(target.As<NavSpot>());
}

// Follows the field downhill in steps of 0.2, turning as its direction turns. `start` is a copy,
// so the caller's place does not move. The step limit ends a walk that does not reach the target,
// after at most 1024 steps or about 205 units asked for.
std::vector<EnglishPatherVisualizer::Dot> EnglishPatherVisualizer::TracePath(
    const IPathTarget& target, NavPos p) {
  std::vector<Dot> dots;
  float travelled = 0;
  const Bounds end = target.EndPointBounds();
  for (int step = 0; step < kMaxSteps; ++step) {
    const Vec3 prev = p.Pos();
    Vec3 d(0);
    float dist = 0;
    target.SampleDistanceDir(p, d, dist);
    p.MoveTo(p.Pos() + Normalized(d) * kStep);
    // `dist` was sampled before the move, so the walk also ends once the place just left was
    // within one step of the target.
    if (end.Contains(p.Pos()) || dist < kStep) break;
    const Vec3 here = p.Pos();
    travelled += Distance(prev, here);
    // Dots are spaced by ground covered, not by steps, and the remainder carries over. With 0.1
    // carried and 0.2 walked, 0.3 exceeds the spacing, so a dot is laid 0.1 back from here and 0.1
    // is carried on.
    while (travelled > kStep) {
      travelled -= kStep;
      const Vec3 back = travelled > 0 ? MoveTowards(here, prev, travelled) : here;
      dots.push_back({back + offset, dist - travelled});
    }
  }
  return dots;
}

void EnglishPatherVisualizer::OnNewTarget(Ref<IPathTarget> target, bool showPath) {
  SetPathEnd(target);
  // Stays empty when no path is to be shown, and writing it then wipes the former trail.
  std::vector<Dot> dots;
  if (showPath && target && enSquad) {
    NavPos start;
    const Ref<Agent> heroAgent = enSquad->HeroAgent();
    if (enSquad->standard && heroAgent && heroAgent->navPos.Valid()) {
      start = heroAgent->navPos;
    } else if (enSquad->standard && heroAgent && enSquad->navPos.GetNavigationMesh()) {
      // A hero off the mesh is placed on the squad's mesh from his world position, so the trail
      // still starts near him rather than at the squad's average.
      start = NavPos(*enSquad->navPos.GetNavigationMesh(), heroAgent->wPos, true, 1);
    } else {
      start = enSquad->GetAverageNavPos();
    }
    if (start.Valid()) {
      // The one place where the distance may rise; `LateUpdate` only lowers it.
      navDistance = target->GetDistanceFrom(start);
      dots = TracePath(*target, start);
    }
  }
  if (pathMf && pathMf->mesh) WriteTrail(*pathMf->mesh, dots);
}

void EnglishPatherVisualizer::LateUpdate() {
  if (!enSquad) return;
  // Unscaled, so the fades keep their speed when game time is slowed or stopped.
  const float dt = Time::UnscaledDelta();
  float a = 0;
  if (!enSquad->agents.empty()) {
    // The progress is the mean of the nearest soldier's distance and the hero's: 2 and 4 give 3.
    // Empty references are skipped, and if nothing is left the start value is turned back to 0
    // before the mean is taken.
    a = kMaxFloat;
    for (const Ref<Agent>& agent : enSquad->agents) {
      if (agent) a = std::min(a, agent->orderDist);
    }
    if (a == kMaxFloat) a = 0;
    if (const Ref<Agent> heroAgent = enSquad->HeroAgent()) a = (a + heroAgent->orderDist) * 0.5f;
  }
  // Follows the squad downward only, so soldiers pushed back do not bring walked dots back into
  // view.
  if (a < navDistance) navDistance = Lerp(navDistance, a, dt * kFadeRate);
  const Ref<EnglishSquad> selected = EnglishSquad::Selected();
  const bool isSelected = selected && selected == enSquad;
  // The first part drives the marker's outline and the trail, the second the marker's fill. The
  // selected squad gets both, the others keep the first while some squad is selected, and with
  // none selected both are 0.
  stateAlpha = isSelected ? Vec2(1, 0.8f) : selected ? Vec2(1, 0) : Vec2(0, 0);
  // Fades out over the last stretch: full from distance 1, half at 0.75 and gone at 0.5.
  distanceAlpha = Vec2(1, 0.2f) * Clamp01((navDistance - 0.5f) / 0.5f);
  const Vec2 target = ExtraMath::Screen(stateAlpha, distanceAlpha);
  alpha = Lerp(alpha, target, dt * kFadeRate);
  radius = Lerp(radius, isSelected ? 1.0f : 0.0f, dt * kFadeRate);
  // The nav spot reads this colour through `HighlightColor`, so its highlight fades along with the
  // marker's fill.
  highlightColor.a = alpha.y;
  const bool showEnd = alpha != Vec2(0);
  const bool showPath = navDistance > 0.01f;
  if (pathEnd) pathEnd->SetActive(showEnd);
  if (path) path->SetActive(showPath);
  if (showEnd && pathEndMr) {
    pathEndBlock.SetFloat(kOutline, alpha.x);
    pathEndBlock.SetFloat(kFill, alpha.y);
    pathEndBlock.SetFloat(kShade, alpha.y * kShadeShare);
    pathEndMr->properties = pathEndBlock;
  }
  if (showPath && pathMr) {
    pathBlock.SetFloat(kNavDist, navDistance);
    pathBlock.SetFloat(kFill, alpha.x);
    pathBlock.SetFloat(kShade, alpha.x * kShadeShare);
    pathBlock.SetFloat(kRadius, radius);
    pathMr->properties = pathBlock;
  }
}

void EnglishPatherVisualizer::OnDestroy() {
  // The spot was given this object as its highlight, so it is released before the object goes.
  SetNavSpot({});
  if (pathMf && pathMf->mesh) meshStack.push_back(pathMf->mesh);
  pathMf = {};
}

}  // namespace skerwind
