#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/navigation/mesh/nav_pos.h"

namespace engine {
class Mesh;
}

namespace skerwind {

class CorpseManager;
class SpriteAnimator;

/// The bodies of one kind of unit on one mesh: a single mesh of a fixed number of body slots,
/// filled as a ring, so that the oldest body gives way to the newest.
class CorpseObject : public Component {
 public:
  REFLECT(CorpseObject, Component);

  /// The combined mesh and which part of it each slot holds.
  class CorpseMesh {
   public:
    struct M {
      int meshIndex = 0;
      int start = 0;
      int count = 0;
    };

    /// A template of `corpseCount` slots, each with a body drawn at random; all at the origin.
    explicit CorpseMesh(int corpseCount);
    /// A copy of a template, sharing its choice of bodies.
    explicit CorpseMesh(const CorpseMesh& templ);
    ~CorpseMesh();

    void AddCorpse(const Mat4& matrix, SpriteAnimator& spriteAnimator, const NavPos& navPos);
    void Wipe();

    std::shared_ptr<const std::vector<M>> ms;
    Ref<Mesh> mesh;
    std::vector<Vec3> mVerts;
    std::vector<Color32> mColor;
    std::vector<Vec2> mUv;
    std::shared_ptr<const std::vector<std::vector<Vec3>>> srcVerts;
    std::shared_ptr<const std::vector<std::vector<Vec2>>> srcUvs;
    int index = 0;
  };

  static std::unique_ptr<CorpseMesh> GetCorpseMesh(int corpseCount);
  /// The body pictures' shapes: a few flat quads of slightly different sizes and turns.
  static const std::vector<Ref<Mesh>>& SrcMeshes();

  void Precache();
  void Setup(SpriteAnimator& spriteAnimator, const NavigationMesh& navigationMesh);
  void AddCorpse(const Mat4& matrix, SpriteAnimator& spriteAnimator, const NavPos& navPos);
  void Wipe();
  Ref<CorpseManager> Manager();

  std::unique_ptr<CorpseMesh> corpseMesh;

  void OnDestroy() override;

 private:
  static inline std::map<int, std::unique_ptr<CorpseMesh>> initialCorpseMeshes;
  Ref<CorpseManager> manager;
};

/// Keeps the dead on the ground of its navigation mesh: one `CorpseObject` for each kind of unit
/// picture, taken from a queue of ready objects so that a death in battle creates none.
class CorpseManager : public Component, public IIslandWipe {
 public:
  REFLECT(CorpseManager, Component);

  static constexpr int kPrecacheBatch = 10;

  void AddCorpse(const Mat4& matrix, const Ref<SpriteAnimator>& spriteAnimator,
                 const NavPos& navPos);
  /// Readies the object for this kind of unit, before the fighting.
  void RegisterCorpse(const Ref<SpriteAnimator>& spriteAnimator);
  void Precache();
  void PrecacheIfNeeded(bool checkEmpty);
  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;

  int corpseCount = 128;
  bool island = false;
  std::map<int, Ref<CorpseObject>> corpseObjects;
  std::deque<Ref<CorpseObject>> precachedCorpseObjects;

 private:
  Ref<CorpseObject> ObjectFor(SpriteAnimator& spriteAnimator);
};

}  // namespace skerwind
