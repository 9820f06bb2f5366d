#pragma once

#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/self_pooling_prefab.h"

namespace engine {
class Canvas;
class Sprite;
}  // namespace engine

namespace skerwind {

class MaskedSprite;

/// An icon that pops out of a squad when one of its abilities takes effect. It follows what it was
/// given smoothly, faces the camera, pops with a sound at its clip's flash and switches itself off
/// at the clip's end, which frees it in its template's pool.
class FloatingIcon : public SelfPoolingPrefab {
 public:
  REFLECT(FloatingIcon, SelfPoolingPrefab);

  /// Without a transform to follow, it stays where it is put.
  Ref<FloatingIcon> Setup(Ref<Sprite> sprite, Ref<Transform> follow);
  void Close();
  /// Called by the clip at its flash.
  void AnimNotifyFlash();
  /// Called by the clip at its end.
  void AnimNotifyDone();

  Ref<Transform> FollowTransform() const { return followTransform; }

  void OnCreate() override;
  /// Forgets what it followed and what it showed. It stays where it was shown.
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  Ref<MaskedSprite> maskedSprite;
  SoundEventReference flashAudioId{"Sfx/Ability/PopOut"};

 private:
  Ref<Canvas> canvas;
  Ref<Transform> rotationTrans;
  Ref<Transform> followTransform;
};

}  // namespace skerwind
