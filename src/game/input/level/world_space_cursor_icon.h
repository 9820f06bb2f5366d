#pragma once

#include "engine/core/component.h"
#include "game/foundation/pools/local_pool.h"
#include "game/foundation/time/frame_time_stamp.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace engine {
class SpriteRenderer;
}

namespace skerwind {

class EnglishSquad;

/// The marker of every pad cursor on the island: a sprite that floats over the aimed floor point
/// with a soft shadow under it. It glides there lazily, climbing fast and sliding slowly when it
/// has to rise, stretches while its height settles, pulses a little, and grows in when shown and
/// shrinks out when hidden, after which it goes back to its pool. It runs on unscaled time.
class WorldSpaceCursorIcon : public Component, public IPoolable {
 public:
  REFLECT(WorldSpaceCursorIcon, Component);

  static constexpr float hoverHeight = 0.85f;  ///< Over the floor point.
  /// The cast that finds the ground under a marker: a small sphere, straight down this far.
  static constexpr float shadowProbeRadius = 0.075f;
  static constexpr float shadowReach = 10;

  float alpha() const { return _alpha; }
  /// Also fades the shadow to a quarter of it and scales both.
  void alpha(float value);
  /// Handed out in this frame.
  bool isNew() const { return spawnTime.IsThisFrame(); }
  /// Hidden in this frame.
  bool isJustDeactivated() const { return deactivateTime.IsThisFrame(); }
  bool IsVisible() const { return visible; }
  Vec3 TargetPos() const { return targetPos; }

  void UpdateFloorPos(Vec3 floorPos) { targetPos = floorPos + kUp * hoverHeight; }
  /// With `snap`, it is there at once.
  void SetTargetPos(Vec3 position, bool snap);
  void SetCurrentPos(Vec3 position);
  /// Fades out, then goes back to its pool.
  void Deactivate();
  void Reactivate();

  void SetPool() override;
  void OnRemoved() override;
  void OnReturned() override;

  void LateUpdate() override;
  void OnDisable() override;

  Ref<Transform> shadow;
  Ref<Transform> icon;
  Ref<SpriteRenderer> spriteRenderer;

 private:
  void Fade();
  void Glide();
  void PlaceShadow();

  Ref<SpriteRenderer> shadowRenderer;
  Vec3 targetPos{0};
  Vec3 lazyPos{0};
  float lazyY0 = 0;
  float lazyY1 = 0;
  bool visible = false;
  float baseScale = 1;
  FrameTimeStamp spawnTime = FrameTimeStamp::NegativeInfinity();
  FrameTimeStamp deactivateTime = FrameTimeStamp::NegativeInfinity();
  Vec3 shadowScale{1};
  float _alpha = 0;
  bool inUse = false;  ///< Handed out and not yet given back.
};

/// The level's icons for pad cursors, at least 8. A squad that switches from one of its cursors to
/// another in the same frame gets back the icon that the first just let go, so the marker neither
/// jumps nor fades.
class WorldSpaceCursorIconPool : public Component,
                                 public LevelHooks::IAwake,
                                 public LevelHooks::ISetupIsland,
                                 public LevelHooks::IWipeIsland {
 public:
  REFLECT(WorldSpaceCursorIconPool, Component);

  static constexpr int kLeastIcons = 8;

  Ref<WorldSpaceCursorIcon> GetInstance(Ref<EnglishSquad> squad);

  /// Every icon below the pool's object, the first being the example.
  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;

  const LocalPool<WorldSpaceCursorIcon>& Icons() const { return icons; }

 private:
  LocalPool<WorldSpaceCursorIcon> icons;
  Ref<WorldSpaceCursorIcon> lastUsed;
  Ref<EnglishSquad> lastOwner;
};

}  // namespace skerwind
