/*
 * Turns the layout of tokens on a board into a raid plan: a ship's local z becomes its launch
 * time, and its local x decides its group. An edit travels upwards, from agent token to ship to
 * wave, and each level flattens or renames itself on the way; nothing is sent back down, so the
 * chain ends at the wave. Arranging goes the other way, one level at a time, and puts siblings in
 * depth order. Drawing relies on the shared `Gizmos` matrix and colour, so the order of the calls
 * that set them matters. `GetWaveDef` reads the finished layout into the records that hold a plan.
 */
#include "game/squads/planning/raid_planning_board.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ranges>

#include "engine/gfx/camera.h"
#include "engine/math/matrix.h"
#include "engine/math/scalar.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/viking_agent.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"

namespace skerwind {
namespace {

constexpr float kWaveHue = 0.2f;
constexpr float kWaveSaturation = 0.5f;
/// Launch lines and group lines start just behind a wave's front line.
constexpr float kLineDepth = 0.1f;
/// From so many raiders up a crew is drawn at least two abreast.
constexpr int kTwoAbreastFrom = 8;

// Clears the height relative to the parent, so a token stays in its parent's plane even if that is
// raised or tilted. It is a template because the board, which is no `RaidToken`, uses it too.
template <class T>
void Flatten(Ref<T> token) {
  Vec3 local = token->transform->LocalPosition();
  local.y = 0;
  token->transform->SetLocalPosition(local);
}

float LocalX(const Ref<RaidShipToken>& ship) { return ship->transform->LocalPosition().x; }

}  // namespace

DECLARE(RaidPlanningBoard) {}
DECLARE(RaidToken) {}
DECLARE(RaidWaveToken) {}
DECLARE(RaidShipList) { FIELDS(longships); }
DECLARE(RaidShipToken) {}
DECLARE(RaidAgentToken) { FIELDS(agent, count, depth); }

void RaidPlanningBoard::OnCreate() {
  Singleton::OnCreate();
  waves = GetComponentsInChildren<RaidWaveToken>(Inactive::Include);
}

void RaidPlanningBoard::OnValuesEdited() { Flatten(Ref<RaidPlanningBoard>(this)); }

// The token's common parts.

Ref<RaidPlanningBoard> RaidToken::board() const {
  return GetComponentInParent<RaidPlanningBoard>(Inactive::Include);
}

// The point goes into the token's space first, so the box moves and turns with the token. The drop
// boxes of waves and ships have no height, so a point off the token's plane counts as outside.
bool RaidToken::Contains(Vec3 worldPoint) {
  return localDropBounds().Contains(transform->InverseTransformPoint(worldPoint));
}

bool RaidToken::IsSelected() const {
  const Ref<SceneObject> selected = Gizmos::SelectedObject();
  return selected && selected == sceneObject;
}

// Without a view camera the distance is 0, which reads as near, so the detailed guides are drawn.
float RaidToken::DistanceFromView() const {
  const Ref<Camera> camera = Gizmos::ViewCamera();
  return camera ? Distance(camera->transform->Position(), transform->Position()) : 0;
}

void RaidToken::DrawDragGizmo() const {
  const Mat4 own = transform->LocalToWorld();
  // The sphere is flattened round its own centre, then moved to the handle's place, then taken
  // into the token's space. With scale and translation swapped, the flattening would also shrink
  // the handle's offset.
  Gizmos::matrix =
      own * TranslationMatrix(localDragPos()) * ScaleMatrix(Vec3(1, kHandleFlatness, 1));
  // Brightens whatever pen is set and leaves it so; a caller that draws on must set its colour
  // again.
  Gizmos::color = Gizmos::color * 2;
  Gizmos::DrawSphere(kZero, dragRadius());
  // Puts the matrix back to the token's space, which `RaidWaveToken::OnDrawGizmos` counts on for
  // the lines it draws next.
  Gizmos::matrix = own;
}

void RaidToken::DrawDropBoxAndHandle() {
  Gizmos::matrix = transform->LocalToWorld();
  Gizmos::color = GuideColor();
  const Bounds box = localDropBounds();
  Gizmos::DrawWireCube(box.center, box.Size());
  DrawDragGizmo();
}

void RaidToken::OnDrawGizmos() { DrawDropBoxAndHandle(); }

void RaidToken::Arrange(Ref<Transform> root, int depth, Ref<RaidToken> parent) {
  std::vector<Ref<RaidToken>> tokens = root->GetComponentsInChildren<RaidToken>(Inactive::Include);
  // The search returns tokens of every level below the root, so the ones of other depths are
  // dropped before sorting.
  std::erase_if(tokens, [depth](const Ref<RaidToken>& token) { return token->depth() != depth; });
  // Stable, so tokens at the same depth keep the order they were found in and repeated arranging
  // does not shuffle them.
  std::ranges::stable_sort(
      tokens, {}, [](const Ref<RaidToken>& token) { return token->transform->LocalPosition().z; });
  for (int index = 0; index < static_cast<int>(tokens.size()); ++index) {
    // Sending each one to the end in turn leaves them in sorted order, behind any siblings that
    // were not arranged.
    tokens[index]->transform->SetSiblingIndex(INT_MAX);
    tokens[index]->OnArranged(parent, index);
  }
}

// Goes down one level only: arranging a wave renames its ships but does not spread their crews.
// Agent tokens are no `RaidToken`, so a ship's crew is placed by `OnArrangeChildren` instead.
void RaidToken::ArrangeChildren() {
  Arrange(transform, depth() + 1, this);
  OnArrangeChildren();
}

// The wave.

const std::vector<Ref<RaidShipToken>>& RaidWaveToken::ships() {
  // While editing, ships can come and go between calls, so the list is gathered each time. Once
  // running, the first call gathers it anew and later calls reuse it, so ships added afterwards
  // are not seen. The returned reference is to the cache: outside a running game, another call
  // refills it and invalidates iterators into it.
  if (!IsRunning() || !shipsGathered) {
    cachedShips = GetShipTokens();
    shipsGathered = IsRunning();
  }
  return cachedShips;
}

std::vector<Ref<RaidShipToken>> RaidWaveToken::GetShipTokens() const {
  return GetComponentsInChildren<RaidShipToken>(Inactive::Include);
}

int RaidWaveToken::bounty() {
  int sum = 0;
  for (const Ref<RaidShipToken>& ship : ships()) sum += ship->bounty();
  return sum;
}

int RaidWaveToken::agentCount() {
  int sum = 0;
  for (const Ref<RaidShipToken>& ship : ships()) sum += ship->agentCount();
  return sum;
}

float RaidWaveToken::duration() {
  const std::vector<Ref<RaidShipToken>>& list = ships();
  // `minmax` needs at least one element, so an empty wave returns early.
  if (list.empty()) return 0;
  const auto [first, last] =
      std::ranges::minmax(list | std::views::transform([](const Ref<RaidShipToken>& ship) {
                            return ship->localTime();
                          }));
  return static_cast<float>(last - first);
}

float RaidWaveToken::timePadding() {
  return duration() + kWavePause + kWavePausePerBounty * static_cast<float>(bounty());
}

std::vector<std::vector<Ref<RaidShipToken>>> RaidWaveToken::GetGroupedShips() {
  // A list of its own rather than `ships()`, because it is sorted here and the cache should keep
  // its order.
  std::vector<Ref<RaidShipToken>> across = GetShipTokens();
  std::ranges::stable_sort(across, {}, LocalX);
  std::vector<std::vector<Ref<RaidShipToken>>> groups;
  float rightEdge = 0;
  for (const Ref<RaidShipToken>& ship : across) {
    const float x = LocalX(ship);
    if (groups.empty()) {
      groups.emplace_back();
      rightEdge = x;
    } else if (x - ship->radius() - rightEdge > kGroupGap) {
      groups.emplace_back();
    }
    groups.back().push_back(ship);
    rightEdge = x + ship->radius();
  }
  return groups;
}

WaveDef RaidWaveToken::GetWaveDef() {
  WaveDef wave;
  // Each group is copied, as it is sorted again below. None is empty, since `GetGroupedShips` adds
  // a ship to each group it opens, so the mean never divides by 0.
  for (std::vector<Ref<RaidShipToken>> group : GetGroupedShips()) {
    float mean = 0;
    for (const Ref<RaidShipToken>& ship : group) mean += LocalX(ship);
    mean /= static_cast<float>(group.size());
    // The group comes in x order, so ships as far from the centre keep it.
    std::ranges::stable_sort(group, {}, [mean](const Ref<RaidShipToken>& ship) {
      // Ships at x 0, 1 and 2 have their mean at 1, so they are recorded in the order 1, 0, 2.
      return std::abs(LocalX(ship) - mean);
    });
    ShipGroupDef& def = wave.shipGroups.emplace_back();
    for (const Ref<RaidShipToken>& ship : group) def.ships.push_back(ship->GetShipDef());
  }
  return wave;
}

void RaidWaveToken::SetName() { sceneObject->SetName(fmt::format("Wave {}", bounty())); }

void RaidWaveToken::SnapToGrid() {
  // Works on the world position, so the grid is the same wherever the board lies: with a step of
  // 10, x 14 goes to 10 and 17 to 20.
  const Vec3 at = transform->Position();
  transform->SetPosition(Vec3(Round(at.x / kSnap), Round(at.y / kSnap), Round(at.z / kSnap)) *
                         kSnap);
}

// Also runs when a ship or crew below is edited, which keeps the bounty in the wave's name up to
// date.
void RaidWaveToken::OnValuesEdited() {
  Flatten(Ref<RaidWaveToken>(this));
  SnapToGrid();
  SetName();
}

// Centres the wave across its parent and keeps its depth, which is what it was sorted by.
void RaidWaveToken::OnArranged(Ref<RaidToken>, int) {
  transform->SetLocalPosition(Vec3(0, 0, transform->LocalPosition().z));
  SetName();
}

void RaidWaveToken::OnDrawGizmos() {
  DrawDropBoxAndHandle();
  // Set after the drop box and handle, which leave their own colour behind.
  Gizmos::color = IsSelected() ? kYellow : Color::FromHsv(kWaveHue, kWaveSaturation, 1);
  Gizmos::DrawLine(leftTip(), rightTip());
  if (DistanceFromView() > kGroupsShownWithin) return;
  for (const std::vector<Ref<RaidShipToken>>& group : GetGroupedShips()) {
    // Starts from the leftmost centre, but a wider ship further along may reach past it on either
    // side, so both ends are widened over the whole group.
    float left = LocalX(group.front()) - group.front()->radius(), right = left;
    for (const Ref<RaidShipToken>& ship : group) {
      left = std::min(left, LocalX(ship) - ship->radius());
      right = std::max(right, LocalX(ship) + ship->radius());
    }
    Gizmos::DrawLine(Vec3(left, 0, kLineDepth), Vec3(right, 0, kLineDepth));
  }
}

// The ship.

Ref<Longship> RaidShipList::GetLongship(int) const {
  return longships.empty() ? Ref<Longship>() : longships.front();
}

// The search begins at the object above, so a wave on the ship's own object does not count.
Ref<RaidToken> RaidShipToken::parent() const {
  const Ref<Transform> above = transform->Parent();
  return above ? above->GetComponentInParent<RaidWaveToken>(Inactive::Include) : Ref<RaidToken>();
}

Ref<RaidShipList> RaidShipToken::shipDef() const {
  return GetComponentInParent<RaidShipList>(Inactive::Include);
}

Ref<Longship> RaidShipToken::ship() const {
  // A new list is empty: its ships read as none rather than as a missing first entry.
  const Ref<RaidShipList> list = shipDef();
  return list ? list->GetLongship(CrewCount()) : Ref<Longship>();
}

float RaidShipToken::radius() const {
  const Ref<Longship> template_ = ship();
  return template_ ? template_->radius() : kNoShipRadius;
}

float RaidShipToken::length() const {
  const Ref<Longship> template_ = ship();
  return template_ ? template_->length() : kNoShipLength;
}

std::string RaidShipToken::shipName() const {
  const Ref<Longship> template_ = ship();
  return template_ ? template_->Name() : "No Ship";
}

Ref<RaidSquadDef> RaidShipToken::squadDef() const {
  return GetComponentInParent<RaidSquadDef>(Inactive::Include);
}

Ref<Squad> RaidShipToken::squadPrefab() const {
  const Ref<RaidSquadDef> def = squadDef();
  return def ? def->squadPrefab : Ref<Squad>();
}

// A depth of 2.6 units is 10.4 seconds and reads as 10. A ship in front of the line gets a
// negative time, which `ShipDef::IsValid` turns down.
int RaidShipToken::localTime() const {
  return RoundToInt(transform->LocalPosition().z * kSecondsPerUnit);
}

// The inverse of the getter: 10 seconds puts the ship at a depth of 2.5 units.
void RaidShipToken::localTime(int seconds) {
  if (!wave()) return;
  Vec3 local = transform->LocalPosition();
  local.z = static_cast<float>(std::max(seconds, 0)) / kSecondsPerUnit;
  transform->SetLocalPosition(local);
}

std::vector<Ref<RaidAgentToken>> RaidShipToken::agents() const {
  return GetComponents<RaidAgentToken>();
}

int RaidShipToken::agentCount() { return CrewCount(); }

// Apart from `agentCount` because that override is not const, while `ship()` is and needs the
// number.
int RaidShipToken::CrewCount() const {
  int sum = 0;
  for (const Ref<RaidAgentToken>& token : agents()) sum += token->count;
  return sum;
}

int RaidShipToken::bounty() {
  int sum = 0;
  for (const Ref<RaidAgentToken>& token : agents()) sum += token->totalBounty();
  return sum;
}

// Runs forward from `kHullAhead`: without a ship template it spans z 0.4 to 1.1 and is 0.6 wide.
Bounds RaidShipToken::shipBounds() const {
  const float hull = length();
  return Bounds(Vec3(0, 0, hull * 0.5f + kHullAhead), Vec3(2 * radius(), 0, hull));
}

Bounds RaidShipToken::localDropBounds() {
  Bounds box = shipBounds();
  box.Expand(Vec3(kDropMargin, 0, kDropMargin) * 2.0f);
  return box;
}

// A token with a count of 0 is still listed, so "EMPTY" means that there are no agent tokens at
// all.
std::string RaidShipToken::agentSummary() const {
  const std::vector<Ref<RaidAgentToken>> tokens = agents();
  if (tokens.empty()) return "EMPTY";
  std::string summary;
  for (const Ref<RaidAgentToken>& token : tokens) {
    if (!summary.empty()) summary += ", ";
    summary += fmt::format("{} {}", token->count, token->agentName());
  }
  return summary;
}

// The delay comes from `localTime`, so a plan holds whole seconds even where the ship stands
// between two.
ShipDef RaidShipToken::GetShipDef() const {
  ShipDef def{.delayTime = static_cast<float>(localTime()), .shipPrefab = ship()};
  for (const Ref<RaidAgentToken>& token : agents()) def.load.push_back(token->GetShipLoadDef());
  return def;
}

void RaidShipToken::SetName() {
  sceneObject->SetName(fmt::format("{}, {}, {}", shipName(), localTimeString(), agentSummary()));
}

// The ship's time is local to its parent, so snapping the wave to its grid moves the ship along
// without changing the time in its name.
void RaidShipToken::OnValuesEdited() {
  Flatten(Ref<RaidShipToken>(this));
  if (const Ref<RaidWaveToken> owner = wave()) owner->OnValuesEdited();
  SetName();
}

void RaidShipToken::OnArrangeChildren() {
  // The tokens share the ship's object, so each keeps its place along the hull itself. The hull
  // is in the ship's own space, which is what the crew's places are measured in.
  const std::vector<Ref<RaidAgentToken>> tokens = agents();
  const Bounds hull = shipBounds();
  // Each token gets the middle of an equal share: two on a hull from 0.4 to 1.1 stand at 0.575 and
  // 0.925. Without tokens this is 0, but the loop that divides by it does not run.
  const float n = static_cast<float>(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i)
    tokens[i]->depth = hull.Min().z + hull.Size().z * (static_cast<float>(i) + 0.5f) / n;
}

void RaidShipToken::OnDrawGizmos() {
  DrawDropBoxAndHandle();
  const Ref<RaidWaveToken> owner = wave();
  // Red marks a ship outside any wave, whose launch time has no front line to count from.
  const Color color = IsSelected() ? kYellow : owner ? kWhite : kRed;
  Gizmos::color = color;
  if (owner) {
    // Its launch time, as the distance behind the wave's front line.
    const Vec3 at = owner->transform->InverseTransformPoint(transform->Position());
    // The line is drawn in the wave's space, so both branches below set the matrix again before
    // they draw.
    Gizmos::matrix = owner->transform->LocalToWorld();
    Gizmos::DrawLine(Vec3(at.x, 0, kLineDepth), at);
  }
  if (DistanceFromView() > kHullShownWithin) {
    Gizmos::matrix = transform->LocalToWorld();
    Gizmos::color = color;
    const Bounds hull = shipBounds();
    Gizmos::DrawWireCube(hull.center, hull.Size());
    // `RaidAgentToken::bounds` is centred on a world position, so the crew boxes need no
    // transform.
    Gizmos::matrix = kIdentity;
    for (const Ref<RaidAgentToken>& token : agents()) {
      const Bounds crew = token->bounds();
      Gizmos::color = token->agentColor() * 2;
      Gizmos::DrawWireCube(crew.center, crew.Size());
    }
    return;
  }
  DrawHull(color);
  DrawCrew();
}

void RaidShipToken::DrawHull(Color color) const {
  Gizmos::matrix = transform->LocalToWorld();
  Gizmos::color = color;
  const Bounds hull = shipBounds();
  const float r = radius(), stern = hull.Min().z, bow = hull.Max().z;
  // Pointed at both ends, the bow the longer.
  const float sternTaper = std::min(r, hull.Size().z * 0.25f);
  // The tapers take at most 0.25 and 0.4 of the hull, so some straight side is left however short
  // the ship. With radius 0.3 and length 0.7 they are 0.175 and 0.28.
  const float bowTaper = std::min(2 * r, hull.Size().z * 0.4f);
  const Vec3 outline[] = {{0, 0, stern}, {r, 0, stern + sternTaper}, {r, 0, bow - bowTaper},
                          {0, 0, bow},   {-r, 0, bow - bowTaper},    {-r, 0, stern + sternTaper}};
  for (size_t i = 0; i < std::size(outline); ++i)
    Gizmos::DrawLine(outline[i], outline[(i + 1) % std::size(outline)]);
}

void RaidShipToken::DrawCrew() const {
  Gizmos::matrix = transform->LocalToWorld();
  const float width = 2 * radius();
  for (const Ref<RaidAgentToken>& token : agents()) {
    // A count of 0 would make `columns` 0 and the row count below a division by it.
    if (token->count <= 0) continue;
    const float diameter = token->agentDiameter();
    // As many abreast as the hull's width holds. A hull 0.6 wide and raiders 0.24 across fit 2, so
    // 5 raiders stand in 3 rows and 10 in 5. A crew of `kTwoAbreastFrom` or more gets 2 columns
    // even where only one fits.
    const int fit = static_cast<int>(width / diameter);
    const int columns =
        std::min(token->count, std::max(token->count >= kTwoAbreastFrom ? 2 : 1, fit));
    const int rows = (token->count + columns - 1) / columns;
    Gizmos::color = token->agentColor() * 2;
    for (int i = 0; i < token->count; ++i) {
      // Offsets are taken from the middle of the block: 2 columns stand at -0.5 and 0.5 diameters.
      // A last row that is not full fills from the left.
      const float column = static_cast<float>(i % columns) - (columns - 1) * 0.5f;
      const float row = static_cast<float>(i / columns) - (rows - 1) * 0.5f;
      Gizmos::DrawSphere(Vec3(column * diameter, 0, token->depth + row * diameter),
                         token->agentRadius());
    }
  }
}

// The raiders aboard.

float RaidAgentToken::agentRadius() const { return agent ? agent->Radius() : kNoAgentRadius; }

Color RaidAgentToken::agentColor() const { return agent ? agent->uniqueDebugColor : kWhite; }

std::string RaidAgentToken::agentName() const { return agent ? agent->Name() : "No Agent"; }

int RaidAgentToken::agentBounty() const {
  const Ref<VikingAgent> raider = agent ? agent->GetComponent<VikingAgent>() : nullptr;
  return raider ? raider->bounty() : 0;
}

Vec3 RaidAgentToken::worldPosition() const { return transform->TransformPoint(Vec3(0, 0, depth)); }

int RaidAgentToken::columns() const {
  // No raiders need no room; a count of 0 would otherwise divide by nothing.
  if (count <= 0) return 0;
  // Gives a block roughly four times as long as it is wide, as on a ship: 16 raiders stand 2
  // across in 8 rows, and 9 stand 2 across in 5. `DrawCrew` goes by the hull's width instead, so
  // its rows can differ.
  return CeilToInt(std::sqrt(static_cast<float>(count)) * 0.5f);
}

int RaidAgentToken::rows() const {
  const int across = columns();
  return across == 0 ? 0 : (count + across - 1) / across;
}

Bounds RaidAgentToken::bounds() const {
  return Bounds(
      worldPosition(),
      Vec3(static_cast<float>(columns()), 0, static_cast<float>(rows())) * agentDiameter());
}

// The squad is looked up from the ship's own object upwards, so one `RaidSquadDef` higher up can
// serve several ships. Without one the template stays empty and `ShipLoadDef::IsValid` fails.
ShipLoadDef RaidAgentToken::GetShipLoadDef() const {
  const Ref<RaidSquadDef> squad = GetComponentInParent<RaidSquadDef>(Inactive::Include);
  return {.squadPrefab = squad ? squad->squadPrefab : Ref<Squad>(),
          .agentPrefab = agent,
          .numAgents = count};
}

// The first step of the upward chain: the ship renames itself with the new crew, and its wave with
// the new bounty.
void RaidAgentToken::OnValuesEdited() {
  if (const Ref<RaidShipToken> owner = ship()) owner->OnValuesEdited();
}

}  // namespace skerwind
