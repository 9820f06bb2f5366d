#pragma once

#include "engine/gfx/camera.h"
#include "game/prelude.h"

namespace engine {
class Material;
class RawImage;
}  // namespace engine

namespace skerwind {

class UserSettings;

/// While the settings ask for it, draws the level in the game camera's place at twice the size and
/// shows it halved by an interface image, whose material `shader` halves it as it draws. It sits on
/// a camera below the `LevelCamera`, and the image belongs below it too, so that both go when the
/// settings switch its object off.
class CameraAntiAliaser : public Component, public IPreRender, public IPostRender {
 public:
  REFLECT(CameraAntiAliaser, Component);

  void CheckUserSettings(UserSettings& settings);
  /// The level's scene is made long after the game starts, and its first drawn frame would make
  /// the room of the picture at twice the screen's size, 30 MB at 1280x720 with its depth: where
  /// the device can, it is made meanwhile, for the first of these to take.
  static void MakeRoomAhead();

  void OnCreate() override;
  void OnEnable() override { gameCamera->cullingMask = {}; }
  void OnDisable() override;
  void OnDestroy() override;
  /// The canvas is built before cameras draw, so its image must be fitted by then.
  void LateUpdate() override { FollowGameCamera(); }
  void OnPreRender() override;
  void OnPostRender() override;

  Ref<Camera> gameCamera;
  Ref<RawImage> targetImage;  ///< Covers the screen, behind the rest of the interface.
  Ref<Shader> shader;         ///< Shows a picture of twice the screen's size, halved.

 private:
  void FollowGameCamera();
  void CreateTextures(Vec2Int size);

  Ref<Material> material;
  LayerMask oldCameraLayerMask;
  Ref<Camera> textureCamera;
  Ref<RenderTexture> renderTex;
  static inline std::unique_ptr<TextureRoom> roomAhead;
  static inline Vec2Int roomAheadSize;
  friend struct CameraAntiAliaserReset;
};

}  // namespace skerwind
