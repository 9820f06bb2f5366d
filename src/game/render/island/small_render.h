#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/gfx/mesh.h"
#include "engine/particles/particle_system.h"
#include "game/prelude.h"

namespace skerwind {

class UserSettings;

/// Turns a flat sprite object to face the level camera, and mirrors it when its parent turns
/// away from the camera's right side.
class Billboard : public Component {
 public:
  REFLECT(Billboard, Component);

  /// Once a frame, before billboards update: the camera's flattened forward and its rotation.
  static void UpdateRotations();
  static Quat rotation() { return sharedRotation; }
  static Vec3 flatLook() { return sharedFlatLook; }

  void OnCreate() override { Scale(); }
  void LateUpdate() override;
  void Scale();
  void Flip();

  bool flippable = false;
  bool backward = false;
  bool scale = true;
  bool flipped = true;

 private:
  static inline Quat sharedRotation{1, 0, 0, 0};
  static inline Vec3 sharedFlatLook{0, 0, 1};
  static inline int rotatedFrame = -1;
};

/// Shows its object only with the blood setting on, or only with it off.
class BloodSettingObject : public Component {
 public:
  REFLECT(BloodSettingObject, Component);

  enum class Mode { BloodOn, BloodOff };

  void OnCreate() override;
  void OnDestroy() override;
  void UpdateSettings(const UserSettings& settings);

  Mode mode = Mode::BloodOn;

 private:
  void OnSettingsUpdated(UserSettings& settings) { UpdateSettings(settings); }
};

/// Swaps the mesh above it for a copy whose tangents hold smoothed normals, which the ink line
/// pushes its shell out along.
class SoftNormalsInTangents : public Component {
 public:
  REFLECT(SoftNormalsInTangents, Component);

  void OnStart() override;
  void Initialize();
  static Ref<Mesh> GetSoftMesh(Ref<Mesh> srcMesh);
  static void InitializeAll(Ref<Transform> root);

  bool initialized = false;
  bool manualInitialize = false;

 private:
  static std::unordered_map<const Mesh*, Ref<Mesh>>& OutlineMeshDict();
};

/// Keeps a particle effect running in real time while the game is slowed or paused.
class UnscaledTimeParticle : public Component {
 public:
  REFLECT(UnscaledTimeParticle, Component);

  void OnCreate() override;
  void Update() override;
  /// What a frame adds to the engine's own scaled advance.
  static float ExtraTime(float unscaledDelta, float scaledDelta) {
    return unscaledDelta - scaledDelta;
  }

  Ref<ParticleSystem> ps;
};

/// Saves numbered screenshots.
class Screenshotter : public Component {
 public:
  REFLECT(Screenshotter, Component);

  void OnCreate() override { count = 0; }
  void Reset() { count = 0; }
  void Screenshot(const std::string& text);
  static std::string FileName(int count, const std::string& text);

  int count = 0;
};

}  // namespace skerwind
