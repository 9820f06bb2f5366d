/*
 * Shows a sprite that trails a moving transform until the clip's end event or Close switches the
 * object off. OnDisable drops both the transform and the sprite, so Setup has to run again for
 * every showing. Between the two, LateUpdate eases the icon after its target and keeps it turned
 * to the camera.
 */
#include "game/heroes/abilities/floating_icon.h"

#include "engine/canvas/canvas.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/PopOut"}};
}  // namespace

namespace skerwind {

DECLARE(FloatingIcon) {
  FIELDS(maskedSprite);
  OPERATIONS(AnimNotifyFlash, AnimNotifyDone);
}

namespace {

constexpr float kFollowSpeed = 20;  ///< Share of the gap closed per second.

}  // namespace

Ref<FloatingIcon> FloatingIcon::Setup(Ref<Sprite> sprite, Ref<Transform> follow) {
  if (maskedSprite) maskedSprite->sprite(sprite);
  followTransform = follow;
  // Jumping straight there keeps a reused icon from gliding in from where it was last shown.
  if (followTransform) transform->SetPosition(followTransform->Position());
  return this;
}

void FloatingIcon::Close() { sceneObject->SetActive(false); }

void FloatingIcon::AnimNotifyFlash() {
  SoundWrapper::PostEvent(flashAudioId, maskedSprite ? maskedSprite->sceneObject : sceneObject);
}

void FloatingIcon::AnimNotifyDone() { sceneObject->SetActive(false); }

void FloatingIcon::OnCreate() {
  canvas = GetComponentInChildren<Canvas>(Inactive::Include);
  rotationTrans = canvas ? canvas->transform->Parent() : Ref<Transform>();
}

void FloatingIcon::OnDisable() {
  followTransform = {};
  if (maskedSprite) maskedSprite->Clear();
}

void FloatingIcon::Update() {
  if (maskedSprite) maskedSprite->SetDirty();
}

void FloatingIcon::LateUpdate() {
  if (followTransform) {
    // Unscaled time keeps the icon moving when game time is slowed. At 60 frames a second a step
    // closes 20/60, a third of the gap.
    transform->SetPosition(Lerp(transform->Position(), followTransform->Position(),
                                Time::UnscaledDelta() * kFollowSpeed));
  }
  const Ref<LevelCamera> level = LevelCamera::Instance();
  const Ref<Camera> camera = level ? level->CameraRef() : Ref<Camera>();
  if (rotationTrans && camera) {
    // The camera's forward, not the direction to the camera, keeps the icon parallel to the screen
    // wherever it stands.
    rotationTrans->SetRotation(LookRotation(camera->transform->Forward(), kUp));
  }
  if (maskedSprite) maskedSprite->SetDirty();
}

}  // namespace skerwind
