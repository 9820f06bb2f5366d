/*
 * Turns density rules over mesh vertices into shoots, spreads the shoots out and stamps a tree
 * template for each. `PlantForest` drives it: one `Forest` per definition, shares of ground turned
 * into shoots vertex by vertex, relaxation passes, then `CreateTrees`. Shoots keep raw pointers to
 * their `Forest`, and each `Forest` one to the shared `ForestGround`, so those must stay in place
 * until planting ends. Random draws and the summing of pushes stay outside the parallel blocks, in
 * a fixed order.
 */
#include "game/islandgen/forest/forest_def.h"

#include <limits>
#include <numbers>
#include <numeric>
#include <optional>

#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/noise.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/foundation/math/extra_math.h"
#include "game/foundation/pools/list_pool.h"
#include "game/foundation/threads/side_by_side.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/sprites/sprite_merger.h"

namespace skerwind {

DECLARE(ForestDef::Modifier) {
  declare.StoredAs("Vavuvo.DarovAzizudu.Forestry.ForestDef+Modifier");
  FIELDS(parameter, mode, inMin, inMax, outMin, outMax);
}

DECLARE(ForestDef) {
  declare.StoredAs("Vavuvo.DarovAzizudu.Forestry.ForestDef");
  FIELDS(minMonth, maxMonth, baseDensity, onPaths, densityModifiers, randomRadius, radiusModifiers,
         dominance, dominanceModifiers, minY, toWall, toCliff, upHill);
}

DECLARE(Tree) {
  declare.StoredAs("Vavuvo.DarovAzizudu.Forestry.Tree");
  FIELDS(radius);
}

// Runs on several threads at once through `GetRadius` and `GetDensity`, so neither this nor the
// functions in `ground` may write shared state unguarded.
float ForestDef::Modifier::Measure(const NavPos& p, float noise, const ForestGround& ground) const {
  switch (parameter) {
    case Parameter::Cliff:
      return p.GetCliffyness();
    case Parameter::Wall:
      return p.GetWalliness();
    case Parameter::WallDistance:
      return p.GetWallDistance();
    case Parameter::CliffDistance:
      return p.GetCliffDistance();
    case Parameter::Coverage:
      return ground.coverage ? ground.coverage(p.WPos()) : 0;
    case Parameter::Grass:
      return p.GetGrass();
    case Parameter::Height:
      return p.Pos().y;
    case Parameter::RelativeHeight: {
      const NavigationMesh* mesh = p.GetNavigationMesh();
      return mesh ? p.Pos().y / mesh->bounds.Size().y : 0;
    }
    case Parameter::PerlinNoise:
      return noise;
    case Parameter::HouseDistance:
      // Without a house function the distance must read as far, since 0 would mean standing at a
      // house.
      return ground.houseDistance ? ground.houseDistance(p) : ForestGround::kNoHouse;
    case Parameter::Door:
      return ground.door ? ground.door(p) : 0;
  }
  return 0;
}

void ForestDef::Modifier::ModifyValue(float& value, const NavPos& position, float noise,
                                      const ForestGround& ground) const {
  const float r =
      ExtraMath::RemapValue(Measure(position, noise, ground), inMin, inMax, outMin, outMax);
  switch (mode) {
    case Mode::Add:
      value += r;
      break;
    case Mode::Multiply:
      value *= r;
      break;
  }
}

float ForestDef::Fold(float value, const std::vector<Modifier>& modifiers, const NavPos& position,
                      float noise, const ForestGround& ground) {
  // Modifiers apply in list order, and the order counts: from 1, adding 0.5 and then multiplying
  // by 2 gives 3, the other way round 2.5.
  for (const Modifier& modifier : modifiers) modifier.ModifyValue(value, position, noise, ground);
  return value;
}

bool ForestDef::GetAllowed(Year year) const {
  const int m = static_cast<int>(year.GetMonth());
  if (minMonth < maxMonth) return minMonth <= m && m <= maxMonth;
  // The range wraps round the year's end: 10 to 2 accepts 11 and 1 but not 5. Equal months also
  // come here and accept every month.
  return m >= minMonth || m <= maxMonth;
}

float ForestDef::GetDensity(const NavPos& position, float noise, const ForestGround& ground) const {
  return std::max(Fold(baseDensity, densityModifiers, position, noise, ground), 0.0f);
}

float ForestDef::GetDominance(const NavPos& position, float noise,
                              const ForestGround& ground) const {
  return Fold(dominance, dominanceModifiers, position, noise, ground);
}

float ForestDef::GetRadius(const NavPos& position, float noise, const ForestGround& ground) const {
  return Fold(1, radiusModifiers, position, noise, ground);
}

TreePool& ForestDef::GetTreePool() {
  if (!treePool) {
    treePool = std::make_unique<TreePool>(GetComponentsInChildren<Tree>(Inactive::Include));
  }
  return *treePool;
}

TreePool::TreePool(std::vector<Ref<Tree>> templates)
    : minRadius(std::numeric_limits<float>::max()),
      maxRadius(std::numeric_limits<float>::lowest()),
      trees(std::move(templates)) {
  for (const Ref<Tree>& tree : trees) {
    minRadius = std::min(minRadius, tree->radius);
    maxRadius = std::max(maxRadius, tree->radius);
  }
}

// Scores are negative distances, so a small factor helps a template. For a shoot of radius 1,
// templates of 0.8 and 1.3 with factors 1 and 0.6 score -0.2 and -0.18, and the farther one wins.
Ref<Tree> TreePool::GetTree(const Shoot& shoot) const {
  Ref<Tree> best;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (const Ref<Tree>& tree : trees) {
    const float factor = Random::Range(0.6f, 1.0f);
    const float score = -std::abs(tree->radius - shoot.radius) * factor;
    if (!best || score > bestScore) {
      best = tree;
      bestScore = score;
    }
  }
  return best;
}

Ref<Tree> Tree::PlantTree(const Shoot& shoot, Ref<Transform> container, Vec3 position,
                          Vec3 normal) {
  const Ref<Tree> copy = Instantiate(Ref<Tree>(this), container);
  copy->sceneObject->SetActive(true);
  copy->transform->SetPosition(position);
  copy->transform->SetLocalScale(Vec3(shoot.radius / radius));
  const float turn = 360 * Random::Value();
  copy->transform->SetLocalRotation(copy->transform->LocalRotation() * AngleAxis(turn, kUp));
  for (const Ref<SpriteRenderer>& renderer : copy->GetComponentsInChildren<SpriteRenderer>()) {
    if (renderer->IsEnabled()) renderer->sceneObject->AddComponent<MergeableSprite>();
  }
  for (const Ref<ITreePlanter>& planter : copy->GetComponentsInChildren<ITreePlanter>()) {
    planter->OnTreePlanted(copy, shoot, normal);
  }
  return copy;
}

// Despite its name, `forestDef` points to the planting's `Forest`, whose radius range must be
// complete by now, since `UpdateRadius` maps through it at once.
Shoot::Shoot(NavPos position, ForestDef::Forest& forest) : navPos(position), forestDef(&forest) {
  const Vec2 range = forest.forestDef->randomRadius;
  baseRadius = Random::Range(range.x, range.y);
  UpdateRadius();
}

void Shoot::UpdateRadius() { radius = forestDef->GetRadius(navPos) * baseRadius; }

// The radius depends on the ground, so it is worked out again at the new spot; clearing the move
// keeps the next commit from applying it twice.
void Shoot::ComittMove() {
  navPos.MoveTo(navPos.Pos() + move);
  UpdateRadius();
  move = Vec3(0);
}

// The push fades to nothing at touching distance. Two shoots of radius 0.5 standing 0.6 apart get
// 0.1 * (1 - 0.6) = 0.04 each. Comparing squares spares the root for pairs that do not touch.
std::optional<Vec3> Shoot::Push(const Shoot& s0, const Shoot& s1) {
  const Vec3 d = s0.navPos.Pos() - s1.navPos.Pos();
  const float reach = s0.radius + s1.radius;
  const float distanceSqr = SqrLength(d);
  if (distanceSqr > reach * reach) return std::nullopt;
  const float distance = std::sqrt(distanceSqr);
  return Normalized(d) * (1 - distance / reach) * ForestDef::kPushStrength;
}

void Shoot::PushApart(Shoot& s0, Shoot& s1) {
  if (const std::optional<Vec3> e = Push(s0, s1)) {
    s0.move += *e;
    s1.move -= *e;
  }
}

void Shoot::PushAllApart(std::span<Shoot* const> shoots) {
  const size_t count = shoots.size();
  std::vector<Vec3> positions(count);
  float largest = 0;
  bool finite = true;
  for (size_t i = 0; i < count; ++i) {
    positions[i] = shoots[i]->navPos.Pos();
    largest = std::max(largest, shoots[i]->radius);
    finite = finite && std::isfinite(positions[i].x) && std::isfinite(shoots[i]->radius);
  }
  // A NaN or infinite x or radius would break the ordering that the searches below rely on, so
  // every pair is tried instead.
  if (!finite) {
    for (size_t i = 0; i < count; ++i) {
      for (size_t j = i + 1; j < count; ++j) PushApart(*shoots[i], *shoots[j]);
    }
    return;
  }
  // The shoots in the order of x. Only those within reach across in x can touch, and a push
  // moves nothing until the pass commits the moves, so the pairs are the same all pass long.
  std::vector<uint32_t> byX(count);
  std::iota(byX.begin(), byX.end(), 0);
  std::ranges::stable_sort(byX, {}, [&](uint32_t i) { return positions[i].x; });
  std::vector<float> xs(count);
  for (size_t k = 0; k < count; ++k) xs[k] = positions[byX[k]].x;
  // Each shoot's pushes of the later ones within its reach across (wider than the reach, so that
  // no rounding can leave out a pair that touches) are worked out side by side, a run of shoots
  // at a time, and then handed out in the order of a loop over the pairs.
  constexpr size_t kRun = 32;
  struct Pushed {
    uint32_t s0;
    uint32_t s1;
    Vec3 e;
  };
  // One list per run, so that no two threads append to the same vector: 70 shoots make 3 lists.
  // This needs each block to begin at a multiple of `kRun`.
  std::vector<std::vector<Pushed>> runs((count + kRun - 1) / kRun);
  SideBySide(count, kRun, [&](size_t begin, size_t end) {
    std::vector<Pushed>& pushed = runs[begin / kRun];
    std::vector<uint32_t> near;
    for (size_t i = begin; i < end; ++i) {
      // `largest` stands in for the partner's radius, not yet known. With 0.3 here and 0.8 the
      // largest, the window reaches 1.1 * 1.01 + 0.001 = 1.112 to each side.
      const float across = (shoots[i]->radius + largest) * 1.01f + 1e-3f;
      const float x = positions[i].x;
      const auto from = std::lower_bound(xs.begin(), xs.end(), x - across);
      const auto to = std::upper_bound(from, xs.end(), x + across);
      near.clear();
      for (auto k = from; k != to; ++k) {
        const uint32_t j = byX[k - xs.begin()];
        if (j > i) near.push_back(j);
      }
      // The window is in x order; sorting by index restores the order of the plain double loop.
      std::ranges::sort(near);
      for (const uint32_t j : near) {
        if (const std::optional<Vec3> e = Push(*shoots[i], *shoots[j])) {
          pushed.push_back({static_cast<uint32_t>(i), j, *e});
        }
      }
    }
  });
  // Float sums depend on their order, so the moves are added here, run by run, and match the plain
  // loop's however the threads were timed.
  for (const std::vector<Pushed>& pushed : runs) {
    for (const Pushed& push : pushed) {
      shoots[push.s0]->move += push.e;
      shoots[push.s1]->move -= push.e;
    }
  }
}

ForestDef::Forest::Forest(ForestDef& definition, const std::vector<const Vert*>& referenceVertices,
                          const ForestGround& ground)
    : forestDef(&definition),
      ground(&ground),
      inMin(std::numeric_limits<float>::max()),
      inMax(std::numeric_limits<float>::lowest()) {
  // Separate statements fix the order of the draws. The offset must be set before the radii below
  // are found, as they read the noise.
  const float r1 = Random::Value();
  const float r2 = Random::Value();
  const float r3 = Random::Value();
  noiseOffset = Vec3(r1, r2, r3) * 1000.0f;
  // The radii read only the ground, so they are found side by side, and their range in order.
  std::vector<float> radii(referenceVertices.size());
  SideBySide(radii.size(), 64, [&](size_t begin, size_t end) {
    for (size_t v = begin; v < end; ++v) {
      const NavPos p = referenceVertices[v]->GetNavPos();
      radii[v] = definition.GetRadius(p, GetNoise(p), ground);
    }
  });
  for (const float r : radii) {
    inMin = std::min(inMin, r);
    inMax = std::max(inMax, r);
  }
  // The range is widened by the spread of the shoots' own draws: factors of 0.8 to 1.5 with
  // `randomRadius` 0.6 to 1.4 give 0.48 to 2.1.
  const Vec2 random = definition.randomRadius;
  inMin *= std::min(random.x, random.y);
  inMax *= std::max(random.x, random.y);
  const TreePool& pool = definition.GetTreePool();
  outMin = pool.minRadius;
  outMax = pool.maxRadius;
}

// The offset gives each forest its own patch of noise, so that kinds do not all thicken in the
// same places. Only x and z count, so height changes nothing.
float ForestDef::Forest::GetNoise(const NavPos& position) const {
  const Vec3 q = position.Pos() / kNoiseScale + noiseOffset;
  return PerlinNoise(q.x, q.z);
}

float ForestDef::Forest::GetDensity(const NavPos& position) const {
  return forestDef->GetDensity(position, GetNoise(position), *ground);
}

float ForestDef::Forest::GetDominance(const NavPos& position) const {
  return forestDef->GetDominance(position, GetNoise(position), *ground);
}

float ForestDef::Forest::GetRadius(const NavPos& position) const {
  const float factor = forestDef->GetRadius(position, GetNoise(position), *ground);
  return ExtraMath::RemapValue(factor, inMin, inMax, outMin, outMax);
}

void ForestDef::Forest::SpawnShoots(const Vert& vertex, float newDebt) {
  // What one vertex overspends carries over to the next. A debt of 1 with shoots of radius 0.5,
  // costing 0.875 each, spawns two and ends at -0.75, which later shares must pay off before
  // another shoot appears.
  debt += newDebt;
  while (debt > 0) {
    const float a = Random::Value();
    const float b = Random::Value();
    const NavPos p = vertex.GetCellPos(a, b);
    Shoot shoot(p, *this);
    const float cost = kShootArea * shoot.radius * shoot.radius;
    const bool onRoad = p.GetTri() && p.GetTri()->BorderCount() == 3;
    // A shoot on a road where its kind may not grow is dropped but still paid for, so its share
    // does not crowd onto the ground beside the road.
    if (!onRoad || forestDef->onPaths) shoots.push_back(shoot);
    if (!(cost > 0)) {
      // A shoot of no size would never pay: the vertex owes nothing more.
      debt = 0;
      break;
    }
    debt -= cost;
  }
}

void ForestDef::Forest::ShootDynamics() {
  for (Shoot& shoot : shoots) Drift(shoot);
}

void ForestDef::Forest::Drift(Shoot& shoot) const {
  const ForestDef& def = *forestDef;
  if (def.toWall != 0) shoot.move -= Normalized(shoot.navPos.GetWallVector()) * def.toWall;
  if (def.toCliff != 0) shoot.move -= Normalized(shoot.navPos.GetCliffVector()) * def.toCliff;
  // The normal without its height points down the slope, so subtracting it climbs: normal (0.6,
  // 0.8, 0) and `upHill` 0.1 move the shoot by -0.1 in x.
  if (def.upHill != 0) {
    Vec3 downhill = shoot.navPos.GetNormal();
    downhill.y = 0;
    shoot.move -= Normalized(downhill) * def.upHill;
  }
  // Applies the pushes gathered in `PushAllApart` together with the drift, and refreshes the
  // radius that the wall test below reads.
  shoot.ComittMove();
  const float shortfall = shoot.radius - shoot.navPos.GetWallDistance() - kWallGap;
  if (shortfall > 0) shoot.move += Normalized(shoot.navPos.GetWallVector()) * shortfall;
  shoot.ComittMove();
}

Routine<GenInfo> ForestDef::Forest::CreateTrees(Ref<Transform> container) {
  TreePool& pool = forestDef->GetTreePool();
  for (const Shoot& shoot : shoots) {
    if (shoot.radius <= 0) continue;
    const Vec3 normal = shoot.navPos.GetTri()->Up();
    // Tested only now, because relaxation has moved the shoot since it spawned. The default `minY`
    // of 0.8 stops plants on slopes steeper than about 37 degrees.
    if (normal.y < forestDef->minY) continue;
    const Ref<Tree> tree = pool.GetTree(shoot);
    if (!tree) continue;
    tree->PlantTree(shoot, container, shoot.navPos.WPos(), normal);
    co_yield {};
  }
  co_yield {};
}

// The arguments come by value because the routine outlives the call: they live in its frame across
// the yields, and every `Forest` points at `ground` there.
Routine<GenInfo> ForestDef::PlantForest(std::vector<const Vert*> vertices, Ref<Transform> container,
                                        std::vector<Ref<ForestDef>> definitions,
                                        ForestGround ground) {
  std::vector<std::unique_ptr<Forest>> forests;
  for (const Ref<ForestDef>& definition : definitions) {
    // A definition without templates could plant nothing, and its radii would be meaningless.
    if (definition && !definition->GetTreePool().trees.empty()) {
      forests.push_back(std::make_unique<Forest>(*definition, vertices, ground));
    }
  }
  if (forests.empty()) co_return;

  // Each forest's density and dominance at each vertex read only the ground, so they are found
  // side by side; the shoots, which draw random numbers, are spawned in order.
  const size_t kinds = forests.size();
  std::vector<float> density(vertices.size() * kinds);
  std::vector<float> dominance(density.size());
  SideBySide(vertices.size(), 32, [&](size_t begin, size_t end) {
    for (size_t v = begin; v < end; ++v) {
      const NavPos p = vertices[v]->GetNavPos();
      for (size_t f = 0; f < kinds; ++f) {
        density[v * kinds + f] = forests[f]->GetDensity(p);
        dominance[v * kinds + f] = forests[f]->GetDominance(p);
      }
    }
  });
  for (size_t v = 0; v < vertices.size(); ++v) {
    const float* d = &density[v * kinds];
    const float* m = &dominance[v * kinds];
    float largest = 0;
    float weighted = 0;
    for (size_t f = 0; f < kinds; ++f) {
      largest = std::max(largest, d[f]);
      weighted += d[f] * m[f];
    }
    // Also keeps a zero sum out of the division below.
    if (!(weighted > 0)) continue;
    const float area = vertices[v]->CellArea();
    for (size_t f = 0; f < kinds; ++f) {
      // The thickest kind sets the total and dominance splits it, so overlapping kinds do not pile
      // up. With area 2, densities 0.8 and 0.4 and dominances 1 and 3, the total is 1.6, the
      // weighted sum 2 and the shares 0.64 and 0.96.
      forests[f]->SpawnShoots(*vertices[v], area * largest * (d[f] * m[f]) / weighted);
    }
  }

  std::vector<Shoot*> shoots = ListPool<Shoot*>::GetList(maxCount);
  for (const auto& forest : forests) {
    // Pointers are taken only after all spawning, since growing `shoots` could move its elements.
    for (Shoot& shoot : forest->shoots) shoots.push_back(&shoot);
  }
  for (int pass = 0; pass < iterations; ++pass) {
    // Pushes only gather in `move`; `Drift` commits them in the second half of the pass.
    Shoot::PushAllApart(shoots);
    co_yield {};
    // Each shoot drifts by itself, so they drift side by side.
    SideBySide(shoots.size(), 32, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) shoots[i]->forestDef->Drift(*shoots[i]);
    });
    co_yield {};
  }
  for (size_t i = 0; i < shoots.size(); ++i) {
    // Steps of 1/pi, about 0.318, let the value vary smoothly along the list. It must be set
    // before the trees are made, because the planters receive the shoot.
    shoots[i]->fraction = PerlinNoise(static_cast<float>(i) / std::numbers::pi_v<float>, 0);
  }
  for (const auto& forest : forests) {
    auto trees = forest->CreateTrees(container);
    while (trees.Step()) co_yield trees.Current();
  }
  ReturnToListPool(shoots);
}

}  // namespace skerwind
