/*
 * Plays lightning as a flash colour in the shader globals, with a clap that follows later. One
 * endless routine, stepped from `Update` while there is thunder, waits, moves the flash, starts
 * its clap and plays a brightness curve. Claps run as routines of their own on pooled sound
 * objects.
 */
#include "game/world/environment/thunder.h"

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/gfx/shader_globals.h"
#include "engine/math/random.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/world/environment/world_weather.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {{engine::RequireContent::Kind::Sound, "Sfx/Thunder"}};
}  // namespace

namespace skerwind {

DECLARE(Thunder) {
  FIELDS(color, intensity, intervals, flashDirId, flashColorId, flashCurves, radius, soundObjects);
}

float Thunder::ThunderIntensity() const {
  const Ref<WorldWeather> weather = Manager();
  return weather ? weather->Current().thunder : 0.0f;
}

void Thunder::OnCreate() {
  // Checked here because the flash routine picks a curve for every flash.
  if (flashCurves.empty()) throw std::invalid_argument("Thunder needs at least one flash curve");
  flashes = FlashRoutine();
  // Runs to the first yield, which picks a starting place and blacks out the flash colour.
  flashes.Step();
}

void Thunder::Update() {
  // Without thunder the routine is held where it stands, not restarted.
  if (ThunderIntensity() > 0) flashes.Step();
}

void Thunder::OnDisable() {
  for (const Ref<SceneObject>& sound : soundObjects) {
    // An object left active would count as busy in `TakeSoundObject`.
    if (sound) sound->SetActive(false);
  }
  ShaderGlobals().SetColor(flashColorId, color * 0.0f);
}

// An inactive object is free; the pool grows only when none is.
Ref<SceneObject> Thunder::TakeSoundObject() {
  for (const Ref<SceneObject>& sound : soundObjects) {
    if (sound && !sound->IsActiveSelf()) return sound;
  }
  const Ref<SceneObject> sound = SceneObject::Create("SoundObject", transform);
  soundObjects.push_back(sound);
  return sound;
}

Routine<> Thunder::ClapRoutine(Ref<SceneObject> sound, float delay) {
  co_yield Seconds{delay};
  SoundWrapper::PostEvent("Sfx/Thunder", sound);
  // Hands the object back to the pool.
  sound->SetActive(false);
}

Routine<> Thunder::FlashRoutine() {
  flashPos2D = Random::InsideUnitCircle() * radius;
  ShaderGlobals().SetColor(flashColorId, color * 0.0f);
  co_yield NextFrame{};
  while (true) {
    // Weaker thunder stretches the pauses.
    for (float timer = Random::Range(intervals.x, intervals.y); timer > 0;) {
      // At an intensity of 0.5, a pause drawn as 4 seconds lasts 8.
      timer -= Time::Delta() * ThunderIntensity();
      co_yield NextFrame{};
    }
    // The flash wanders round the island instead of jumping.
    flashPos2D += Random::InsideUnitCircle() * radius * 0.2f;
    const float length = Length(flashPos2D);
    const float clamped = Clamp(length, 0.2f * radius, radius);
    // Keeps the direction but holds the distance between a fifth of the radius and the radius.
    // With a radius of 10, a length of 1 becomes 2; a zero length has no direction and goes along
    // x.
    flashPos2D = length > 0 ? flashPos2D * (clamped / length) : Vec2(clamped, 0);
    flashPos = Vec3(flashPos2D.x, 4, flashPos2D.y);
    const Vec3 flashDir = Normalized(flashPos);
    const float flashIntensity = ThunderIntensity();
    // Held by reference across the yields below, so `flashCurves` must not change during a flash.
    const Curve& curve = flashCurves.at(Random::Range(0, static_cast<int>(flashCurves.size())));
    const float flashLength = curve.EndTime();
    ShaderGlobals().SetVector(flashDirId, Vec4(flashDir, 0));

    const Ref<SceneObject> sound = TakeSoundObject();
    // Marks the object as taken until its clap has sounded.
    sound->SetActive(true);
    sound->transform->SetPosition(flashPos);
    StartRoutine(ClapRoutine(sound, Length(flashPos) * kSecondsPerUnit));

    for (float flashTimer = 0; flashTimer < flashLength; flashTimer += Time::Delta()) {
      const float local = Clamp01(curve.Evaluate(flashTimer)) * flashIntensity * intensity;
      ShaderGlobals().SetColor(flashColorId, color * local);
      co_yield NextFrame{};
    }
    // The loop can end before the curve reaches zero, so the colour is cleared here.
    ShaderGlobals().SetColor(flashColorId, color * 0.0f);
  }
}

}  // namespace skerwind
