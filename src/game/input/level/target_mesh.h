#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/color.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/pools/local_pool.h"
#include "game/foundation/states/agent_state.h"
#include "game/navigation/spots/nav_spot.h"

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace skerwind {

/// A pooled marker on the ground where something can go or be aimed. It copies the shape and
/// placement of a reference mesh, fades in and out, flashes when shown and brightens when hovered.
/// Its look lies in child components.
class TargetMesh : public Component, public IPoolable {
 public:
  REFLECT(TargetMesh, Component);

  class IMeshComponent {
   public:
    virtual ~IMeshComponent() = default;
    virtual void Init(TargetMesh& owner) = 0;
    virtual void SetMesh(Ref<Mesh> mesh) = 0;
  };

  Ref<Mesh> GetMesh() const { return mesh; }
  /// Binds it to a mesh and copies the placement of `reference`; without a mesh it goes off.
  void Setup(Ref<Mesh> referenceMesh, Ref<Transform> reference);
  void SetVisible(bool visible);
  bool IsVisible() const { return visible; }
  /// Flashes once, when shown.
  void DoFlash();
  void SetHover(bool hover);

  void SetPool() override;
  void OnRemoved() override {}
  void OnReturned() override;
  virtual void Init();

  void Update() override;
  void OnDestroy() override;

  bool autoReturnToPool = true;
  LerpTowards fadeInAnim{5, 5};
  LerpTowards fadeOutAnim{7, 3};
  LerpTowards flashAnim{2, 0.05f};
  LerpTowards hoverInAnim{8, 4};
  LerpTowards hoverOutAnim{6, 1.5f};

  Event<bool> onVisibleChange;
  float visibilityFraction = 0;
  float flashFraction = 0;
  float hoverFraction = 0;

 protected:
  virtual void ReturnToPoolInternal() { ReturnToPool(); }

  Ref<Mesh> mesh;
  std::vector<IMeshComponent*> meshComponents;
  bool initialised = false;

 private:
  /// One of the fractions above on its way to a target, moved as a `TargetAnimator` moves a
  /// field: each frame's update steps it until it is there.
  struct Fade {
    float TargetMesh::* value;
    LerpTowards TargetMesh::* rule;
    float target = 0;
    bool running = false;
    bool triggered = false;
    bool hideWhenDone = false;  ///< The run that fades it out, at whose end it goes.
  };

  /// A new run; while one runs, it steers that one.
  void Aim(Fade& fade, float target, LerpTowards TargetMesh::* rule, bool hideWhenDone = false);
  /// Jumps there, and ends at the next step.
  void Reset(Fade& fade);
  void Step(Fade& fade);
  void OnFullyHidden();

  Fade visibility{&TargetMesh::visibilityFraction, &TargetMesh::fadeInAnim};
  Fade hover{&TargetMesh::hoverFraction, &TargetMesh::hoverInAnim};
  Fade flash{&TargetMesh::flashFraction, &TargetMesh::flashAnim};
  bool visible = false;
  bool hovered = false;
};

/// A target mesh that marks a nav spot, and remembers which.
class TargetNavSpot : public TargetMesh {
 public:
  REFLECT(TargetNavSpot, TargetMesh);

  class INavSpotComponent : public virtual IMeshComponent {
   public:
    virtual void SetNavSpot(Ref<NavSpot> navSpot) = 0;
  };

  Ref<NavSpot> GetNavSpot() const { return navSpot; }
  void Setup(Ref<NavSpot> spot);

  void Init() override;

 private:
  std::vector<INavSpotComponent*> navSpotComponents;
  Ref<NavSpot> navSpot;
};

/// Drives the alpha of the marker's material through a property block of its own.
class TargetMeshAlpha : public Component, public TargetMesh::IMeshComponent {
 public:
  REFLECT(TargetMeshAlpha, Component);

  void Init(TargetMesh& owner) override;
  void SetMesh(Ref<Mesh>) override {}
  float CurrentAlpha() const;
  void LateUpdate() override;

  Ref<MeshRenderer> alphaRenderer;
  float flashTargetAlpha = 2.25f;
  float hoverTargetAlpha = 4;

 private:
  Ref<TargetMesh> owner;
  float baseAlpha = 1;
};

/// Puts the reference mesh into a mesh filter.
class TargetMeshCopy : public Component, public TargetMesh::IMeshComponent {
 public:
  REFLECT(TargetMeshCopy, Component);

  void Init(TargetMesh&) override {}
  void SetMesh(Ref<Mesh> mesh) override;

  Ref<MeshFilter> meshFilter;
};

/// Tints the marked nav spot itself while the marker shows, through the spot's highlights.
class TargetNavSpotHighlight : public Component,
                               public NavSpot::IHighlight,
                               public TargetNavSpot::INavSpotComponent {
 public:
  REFLECT(TargetNavSpotHighlight, Component);

  Color HighlightColor() const override;
  void Init(TargetMesh& owner) override;
  void SetMesh(Ref<Mesh>) override {}
  void SetNavSpot(Ref<NavSpot> spot) override;
  void OnDestroy() override;

  Ref<MeshRenderer> colorRenderer;
  float hoverTargetAlpha = 4;

 private:
  void OnVisibleChange(bool visible);

  Ref<NavSpot> navSpot;
  Ref<TargetMesh> owner;
  float baseAlpha = 1;
};

}  // namespace skerwind
