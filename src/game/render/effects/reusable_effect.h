#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/quaternion.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/prelude.h"

namespace skerwind {

/// An effect template that is made once and then moved and played again at every use: hits,
/// clashes, blood, splashes, shattered arrows. Playing it while it still runs moves the same copy.
/// Its particle systems play on every play, never by themselves.
class ReusableEffect : public Component {
 public:
  REFLECT(ReusableEffect, Component);

  /// A part of the effect that is placed on the navigation mesh, such as a stamp.
  struct INavPosEffect {
    virtual ~INavPosEffect() = default;
    virtual void PlayAt(NavPos navPos) = 0;
  };
  struct IEffectComponent {
    virtual ~IEffectComponent() = default;
    virtual void PlayAt(Vec3 position, Quat rotation, Vec3 scale) = 0;
  };

  /// On a template: its one copy, made under `parent` (none: the scene's root) on first use.
  Ref<ReusableEffect> GetOrCreate(Ref<Transform> parent = {});
  Ref<ReusableEffect> Setup();

  Ref<ReusableEffect> PlayAt(Vec3 position);
  /// Facing along `forward`, with a random roll.
  Ref<ReusableEffect> PlayAt(Vec3 position, Vec3 forward);
  Ref<ReusableEffect> PlayAt(Vec3 position, Quat rotation, Vec3 scale);
  Ref<ReusableEffect> PlayAt(const NavPos& navPos, Quat rotation, Vec3 scale);
  Ref<ReusableEffect> PlayAtInternal(Vec3 position, Quat rotation, Vec3 scale);
  Ref<ReusableEffect> PlayAtInternal(const NavPos& navPos, Quat rotation, Vec3 scale);

  /// Blackens the island's paint over a box `radius` wide round the effect, as fire does; for
  /// content to bind to `onPlay`.
  void PaintSoot(float radius);

  Ref<ReusableEffect> instance;  ///< On the template.
  Event<> onPlay;
  int plays = 0;  ///< On the copy: how often it was played.

 private:
  std::vector<INavPosEffect*> navPosEffects;
  std::vector<IEffectComponent*> effectComponents;
  std::vector<Ref<Component>> particleSystems;
};

/// A particle effect template.
class ReusableParticle : public ReusableEffect {
 public:
  REFLECT(ReusableParticle, ReusableEffect);
};

}  // namespace skerwind
