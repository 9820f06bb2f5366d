#pragma once

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/gfx/render_texture.h"
#include "engine/math/ray.h"

namespace engine {

class Shader;
struct Viewpoint;

// Enabled components on a camera's object take part in its rendering through these. None is called
// while there is no graphics device.

struct IPreRender {
  virtual ~IPreRender() = default;
  /// Before the camera reads its own settings and clears its target.
  virtual void OnPreRender() = 0;
};

struct IPostRender {
  virtual ~IPostRender() = default;
  virtual void OnPostRender() = 0;
};

struct IImageEffect {
  virtual ~IImageEffect() = default;
  /// Must fill `destination` from `source`, usually with `Graphics::Blit`.
  virtual void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) = 0;
};

enum class CameraClear { Color, Depth, Nothing };

/// Looks along its transform's forward axis, whose scale does not count. Enabled cameras draw every
/// frame that is shown, lowest `depth` first.
class Camera : public Component {
 public:
  REFLECT(Camera, Component);

  /// Those that are active and enabled, in the order in which they draw.
  static std::vector<Ref<Camera>> All();
  /// The first of them that `isMain`, if any.
  static Ref<Camera> Main();
  /// The one that is rendering now, if any.
  static Ref<Camera> Current();

  /// Draws now, enabled or not.
  void Render();

  /// Takes all the settings below but `isMain`, and the world pose.
  void CopyFrom(Camera& other);

  /// `viewport` in pixels of the target.
  Rect PixelArea() const;
  void SetPixelArea(const Rect& area);
  int PixelWidth() const { return static_cast<int>(PixelArea().width); }
  int PixelHeight() const { return static_cast<int>(PixelArea().height); }
  float Aspect() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Viewpoint GetViewpoint() const;

  // Viewport points run from 0 to 1 and screen points are pixels, both from the bottom left. Their
  // z is the distance in front of the camera.
  Vec3 WorldToViewportPoint(Vec3 point) const;
  Vec3 ViewportToWorldPoint(Vec3 point) const;
  Vec3 WorldToScreenPoint(Vec3 point) const;
  Vec3 ScreenToWorldPoint(Vec3 point) const;
  Vec2 ScreenToViewportPoint(Vec2 point) const;
  /// Rays start on the near plane.
  Ray ViewportPointToRay(Vec2 point) const;
  Ray ScreenPointToRay(Vec2 point) const {
    return ViewportPointToRay(ScreenToViewportPoint(point));
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool orthographic = false;
  float orthographicSize = 5;  ///< Half the height of the view.
  float fieldOfView = 60;      ///< Degrees, from bottom to top.
  float nearClip = 0.3f;
  float farClip = 1000;

  bool isMain = false;  ///< The player's view, for whoever has no camera of their own.
  float depth = 0;
  LayerMask cullingMask = LayerMask::All();
  CameraClear clear = CameraClear::Color;  ///< Clearing the colour clears the depth too.
  Color backgroundColor = kBlack;
  Rect viewport{0, 0, 1, 1};         ///< In fractions of the target.
  Ref<RenderTexture> targetTexture;  ///< Empty for the screen, or `targetDisplay`.
  int targetDisplay = 0;             ///< Without a texture: 0 is the screen, see `Displays`.
  Ref<Shader> replacementShader;     ///< Draws everything, with each material's own values.

 private:
  Vec2 TargetSize() const;
  /// Half the width and height of the view at `distance`.
  Vec2 HalfView(float distance) const;
  void DrawScene(const Viewpoint& viewpoint);
  void DrawThroughEffects(const std::vector<Ref<IImageEffect>>& effects);

  std::array<Ref<RenderTexture>, 2> effectTextures;
};

}  // namespace engine
