#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/layers.h"
#include "engine/gfx/camera.h"
#include "engine/math/rect.h"
#include "game/foundation/access/singleton.h"
#include "game/input/input_map_action_reference.h"

namespace engine {
class Material;
class PixelTexture;
class RenderTexture;
class Shader;
}  // namespace engine

namespace skerwind {

/// A developer's picture of the island in play: its own orthographic camera draws the island at
/// twice the wanted size, a halving material smooths it down, and the result stays in a readable
/// texture. The "Screenshot" action of the "Tools" keys takes one in a developer run; the console
/// takes one and saves it as a PNG.
class CameraScreenshotter : public Singleton<CameraScreenshotter>, public engine::IPostRender {
 public:
  REFLECT(CameraScreenshotter, Component);

  /// Where the console's pictures go, in the data folder.
  static constexpr const char* kFolderName = "Screenshots";

  /// How a shot of `width` by `height` is drawn: the sides rounded up to powers of two, the
  /// doubled target, the camera's place in it and the shot's place in the halved picture.
  struct Plan {
    engine::Vec2Int powerOfTwo;
    engine::Vec2Int renderSize;
    engine::Rect cameraArea;
    engine::Rect readArea;
  };
  static Plan PlanFor(int width, int height);
  /// Why a shot of that size cannot be taken on a device whose textures have sides of at most
  /// `largestTexture`; none when it can. A largest side of 0 or less knows no limit.
  static std::optional<std::string> RefusalOf(int width, int height, int largestTexture);

  void OnCreate() override;
  void OnDestroy() override;
  /// Takes a shot of the island in play, at once; without one, or at a size that is refused,
  /// nothing happens. True when a shot was drawn.
  bool Screenshot();
  void OnPostRender() override;
  /// Saves the last shot as a PNG in the data folder's "Screenshots"; none without a shot.
  std::optional<std::filesystem::path> ExportPng() const;

  engine::Ref<engine::PixelTexture> ScreenshotTexture() const { return screenshotTexture; }
  int RenderTexIndex() const { return renderTexIndex; }
  engine::Ref<engine::RenderTexture> RenderTex() const { return renderTex; }

  /// The console's commands, on the single instance.
  struct Console {
    /// Takes a shot and saves it; says where, or why not.
    static std::string Screenshot();
    static int Width();
    static void SetWidth(int value);
    static int Height();
    static void SetHeight(int value);
    static float AaFactor();
    /// A value below 1 is stored as 1.
    static void SetAaFactor(float value);
    static bool ShowUi();
    static void SetShowUi(bool value);
  };

  engine::Ref<engine::Shader> shader;  ///< Halves a picture.
  engine::Ref<engine::RenderTexture> renderTex;
  engine::Ref<engine::RenderTexture> outputTex;
  /// Whether the key is wired and the instance taken; only a developer run has either.
  bool isDebug = true;
  float aaFactor = 2;  ///< "_AAFactor" is one less while the shot is drawn.
  engine::Ref<engine::Camera> referenceCamera;  ///< When set, its framing and size are copied.
  int width = 4096;
  int height = 4096;
  bool showUi = false;

 private:
  void ReadDefaultCullingMask();
  void FrameByReference();
  void FrameTheIsland();
  /// Back where the object sits between shots.
  void ResetPlacement();
  void MakeTargets();
  engine::LayerMask CullingMask() const;

  engine::Ref<engine::Camera> textureCamera;
  engine::Ref<engine::Material> material;
  int renderTexIndex = 0;
  engine::LayerMask defaultCullingMask;
  InputMapActionReference actionReference = "Screenshot";
  engine::Ref<engine::PixelTexture> screenshotTexture;
  bool registered = false;
  bool shooting = false;
};

}  // namespace skerwind
