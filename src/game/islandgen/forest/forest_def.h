#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/bounds.h"
#include "game/islandgen/gen_info.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/prelude.h"
#include "game/world/environment/calendar.h"

namespace skerwind {

class ForestDef;
class Tree;
struct Shoot;
struct Vert;

/// What a forest asks of the island around its walkable mesh: the voxel space and the village.
/// Each part may be left empty, and then reads as open ground far from any house.
struct ForestGround {
  /// How covered the air is at a world position, 0 (open) to 1 (buried).
  std::function<float(Vec3)> coverage;
  /// The shortest walk from a position to any house of the village.
  std::function<float(const NavPos&)> houseDistance;
  /// The position's weight at the first house door that is a corner of its triangle, else 0.
  std::function<float(const NavPos&)> door;
  /// Adds `factor` times the overlapped volume of a world box to the covered volume round it.
  std::function<void(const Bounds&, float factor)> addCoverage;

  /// What `HouseDistance` reads on an island without houses.
  static constexpr float kNoHouse = 1000;
};

/// The tree templates of a definition and the range of their radii. With no templates the range
/// is empty: `minRadius` stays above `maxRadius`.
class TreePool {
 public:
  explicit TreePool(std::vector<Ref<Tree>> trees);

  /// The template whose radius is nearest the shoot's, each distance weighed by a random factor in
  /// 0.6..1 (one draw per template, in order); the earlier wins a tie. None without templates.
  Ref<Tree> GetTree(const Shoot& shoot) const;

  float minRadius;
  float maxRadius;
  std::vector<Ref<Tree>> trees;
};

/// One kind of vegetation: where and when it grows, how thick, how large and which templates it
/// stamps. Grass covers the walkable ground; trees the ground that nobody can reach.
class ForestDef : public Component {
 public:
  REFLECT(ForestDef, Component);

  /// Maps one measure of a point into a value.
  struct Modifier {
    REFLECT(Modifier);

    enum class Parameter {
      Cliff,
      Wall,
      WallDistance,
      CliffDistance,
      Coverage,
      Grass,
      Height,
      RelativeHeight,
      PerlinNoise,
      HouseDistance,
      Door
    };
    enum class Mode { Add, Multiply };

    /// The measure, remapped from `inMin`..`inMax` onto `outMin`..`outMax`, added or multiplied.
    void ModifyValue(float& value, const NavPos& position, float noise,
                     const ForestGround& ground) const;
    float Measure(const NavPos& position, float noise, const ForestGround& ground) const;

    Parameter parameter = Parameter::Cliff;
    Mode mode = Mode::Add;
    float inMin = 0;
    float inMax = 1;
    float outMin = 0;
    float outMax = 0;
  };

  /// One definition's share of one planting.
  struct Forest;

  static constexpr int maxCount = 1024;  ///< The shoot list of a planting starts this large.
  static constexpr int iterations = 4;   ///< Relaxation passes.
  /// Ground that each shoot claims, in units of its radius squared.
  static constexpr float kShootArea = 3.5f;
  /// How much of an overlap two shoots undo in one pass.
  static constexpr float kPushStrength = 0.1f;
  /// The gap that a shoot keeps from a wall beyond its radius.
  static constexpr float kWallGap = 0.1f;

  bool GetAllowed(Year year) const;
  float GetDensity(const NavPos& position, float noise, const ForestGround& ground) const;
  float GetDominance(const NavPos& position, float noise, const ForestGround& ground) const;
  float GetRadius(const NavPos& position, float noise, const ForestGround& ground) const;
  TreePool& GetTreePool();

  /// Scatters shoots over the cells of `vertices` by the definitions' densities, relaxes them
  /// and stamps a template for each under `container`. One step for each half of a relaxation
  /// pass and one for each tree.
  static Routine<GenInfo> PlantForest(std::vector<const Vert*> vertices, Ref<Transform> container,
                                      std::vector<Ref<ForestDef>> definitions, ForestGround ground);

  void OnFieldsChanged() override { treePool.reset(); }

  int minMonth = 0;
  int maxMonth = 12;
  float baseDensity = 1;
  bool onPaths = true;  ///< Whether it grows on roads, triangles with all corners on the border.
  std::vector<Modifier> densityModifiers;
  Vec2 randomRadius{0.6f, 1.4f};
  std::vector<Modifier> radiusModifiers;
  float dominance = 1;
  std::vector<Modifier> dominanceModifiers;
  float minY = 0.8f;  ///< Steeper ground than this normal's height gets no plant.
  float toWall = 0;   ///< Drift per pass, away from walls when negative.
  float toCliff = 0;
  float upHill = 0;

 private:
  static float Fold(float value, const std::vector<Modifier>& modifiers, const NavPos& position,
                    float noise, const ForestGround& ground);

  std::unique_ptr<TreePool> treePool;
};

/// A plant to be: where it stands, how large it is, and where relaxation moves it.
struct Shoot {
  Shoot(NavPos position, ForestDef::Forest& forest);

  void UpdateRadius();
  /// Walks the gathered move across the mesh, stopping at its border.
  void ComittMove();
  /// What `PushApart` adds to the first shoot's move and takes from the second's; none when they
  /// do not touch.
  static std::optional<Vec3> Push(const Shoot& s0, const Shoot& s1);
  static void PushApart(Shoot& s0, Shoot& s1);
  /// `PushApart` on every pair, in the order of a loop over all of them: the first before the
  /// second, each with every later one. Pairs too far apart across to touch are passed over.
  static void PushAllApart(std::span<Shoot* const> shoots);

  NavPos navPos;
  float baseRadius = 1;
  ForestDef::Forest* forestDef;
  Vec3 move{0};
  float radius = 0;
  float fraction = 0;  ///< A smooth variation from shoot to shoot, 0..1, for the templates.
};

struct ForestDef::Forest {
  Forest(ForestDef& definition, const std::vector<const Vert*>& referenceVertices,
         const ForestGround& ground);

  float GetNoise(const NavPos& position) const;
  float GetDensity(const NavPos& position) const;
  float GetDominance(const NavPos& position) const;
  /// The definition's radius factor mapped onto the radii of its templates.
  float GetRadius(const NavPos& position) const;
  void SpawnShoots(const Vert& vertex, float newDebt);
  void ShootDynamics();
  /// One shoot's part of `ShootDynamics`, which reads nothing of the others.
  void Drift(Shoot& shoot) const;
  Routine<GenInfo> CreateTrees(Ref<Transform> container);

  /// Noise features are this many units apart.
  static constexpr float kNoiseScale = 2.55676f;

  ForestDef* forestDef;
  const ForestGround* ground;
  Vec3 noiseOffset{0};
  float debt = 0;
  std::vector<Shoot> shoots;
  float inMin;
  float inMax;
  float outMin = 0;
  float outMax = 0;
};

/// A template that a forest stamps, with its ground radius at scale 1.
class Tree : public Component {
 public:
  REFLECT(Tree, Component);

  /// A copy under `container` at `position`, scaled to the shoot and turned about its up axis at
  /// random, its sprites marked for merging and its planting components told where it stands.
  Ref<Tree> PlantTree(const Shoot& shoot, Ref<Transform> container, Vec3 position, Vec3 normal);

  float radius = 1;
};

/// A component of a tree template that fits each stamped copy to where it lands.
struct ITreePlanter {
  virtual ~ITreePlanter() = default;
  virtual void OnTreePlanted(Ref<Tree> tree, const Shoot& shoot, Vec3 normal) = 0;
};

}  // namespace skerwind
