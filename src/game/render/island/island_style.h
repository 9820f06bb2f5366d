#pragma once

#include <string>

#include "engine/canvas/canvas_element.h"
#include "engine/core/event.h"
#include "engine/gfx/texture.h"
#include "engine/math/gradient.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

class LevelState;
class TexturePool;

/// Gives each island a strip of cliff colours, bands of steady stone between runs of chipped,
/// random ones, which darken as the campaign nears its end.
class CliffColorizer : public IslandComponent,
                       public IIslandAwake,
                       public IIslandFirstEnter,
                       public IIslandEnter,
                       public IIslandDestroyEntered {
 public:
  REFLECT(CliffColorizer, IslandComponent);

  static constexpr int kStripLength = 128;

  void OnIslandAwake(Ref<Island> island) override;
  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  void OnIslandDestroyEntered(Ref<Island> island) override;

  /// How dark the cliffs of the level at `progress` (its index over the level count) are.
  float DarkProbabilityAt(float progress) const;
  void GenerateTexture();
  void SetShaderVariables() const;
  /// A strip texel: R dark or not, G a random shade, B how dark, from the global random stream.
  static Color32 GetRandomColor(float probability);

  Ref<PixelTexture> cliffTex;
  float darkProbability = 0;
  float cliffColor0 = 0.7f;
  float cliffColor1 = 0.3f;
  float cliffRangeMin = 0.4f;
  float cliffRangeMax = 0.6f;

 private:
  Ref<TexturePool> pool;
};

/// One colour of an island style, which follows the year: the colour of this point of the year
/// goes to `colorId`, and the whole year as a 64 by 2 ramp to `texId`.
class IslandStyle2 : public Component {
 public:
  REFLECT(IslandStyle2, Component);

  static constexpr int kRampWidth = 64;

  void OnCreate() override;
  /// A new gradient shows at the next apply.
  void OnFieldsChanged() override { rampStale = true; }

  void ApplyShaderConstants(float yearValue);
  void Apply();
  void MaybeCreateTexture();
  void GenerateTexture();

  /// Applies every style that the level refers to, with its children's, at `yearValue`.
  static void ApplyLevelStyles(const LevelState& level, float yearValue);
  /// The same for a style known by name, as the level's tile set names it. False if none is.
  static bool ApplyStyle(const std::string& name, float yearValue);

  std::string texId;
  std::string colorId;
  Gradient gradient;
  Ref<PixelTexture> tex;
  float year = 0.5f;

 private:
  bool rampStale = false;
};

/// Two colours that tools set while they tune the picture.
class IslandStyle : public Component {
 public:
  REFLECT(IslandStyle, Component);

  void ApplyShaderConstants() const;

  Color upColor{1, 0.9215686f, 0.0156863f, 1};
  Color treeColor{0, 1, 0, 1};
};

/// Keeps ink lines the same share of the screen whatever its resolution.
class LineSizeManager : public CanvasElement {
 public:
  REFLECT(LineSizeManager, CanvasElement);

  void OnCreate() override { UpdateLineWidth(); }
  void OnRectChanged() override { UpdateLineWidth(); }
  void UpdateLineWidth();

  static float LineWidth() { return lineWidth; }
  static void SetLineWidth(float value);

  float multiplier = 1;
  static inline Event<> onLineWidthChange;

 private:
  static inline float lineWidth = 1;
};

}  // namespace skerwind
