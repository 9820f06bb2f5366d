/*
 * Turns the look of an island into shader globals: cliff strip, seasonal colours and ink line
 * width. The cliff colorizer settles its darkness on awake, borrows and fills a strip on first
 * entry, publishes it on entry and gives it back when the island goes. The style parts publish a
 * colour and a ramp from one gradient, and are reached through the registry of named objects. The
 * globals are shared by the whole program, so the last part to write a name wins.
 */
#include "game/render/island/island_style.h"

#include "engine/core/scene_object.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/math/random.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state_object_references.h"
#include "game/foundation/pools/texture_pool.h"
#include "game/gameflow/island/island.h"
#include "game/render/island/island_textures.h"
#include "game/render/island/land_noise.h"

namespace skerwind {

DECLARE(CliffColorizer) {
  FIELDS(cliffTex, darkProbability, cliffColor0, cliffColor1, cliffRangeMin, cliffRangeMax);
}
DECLARE(IslandStyle2) { FIELDS(texId, colorId, gradient, year); }
DECLARE(IslandStyle) { FIELDS(upColor, treeColor); }
DECLARE(LineSizeManager) { FIELDS(multiplier); }

namespace {

// One scratch strip for all colorizers. GenerateTexture overwrites it from end to end, so nothing
// carries over from the last island.
std::array<Color32, CliffColorizer::kStripLength>& StripPixels() {
  static std::array<Color32, CliffColorizer::kStripLength> pixels{};
  return pixels;
}

// Clamps first, so out of range values cannot wrap round, then cuts the fraction off: 0.5 gives
// 127.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

}  // namespace

float CliffColorizer::DarkProbabilityAt(float progress) const {
  // Equal ends would divide by zero below, so an empty range leaves the cliffs light. With the
  // default range of 0.4 to 0.6, a progress of 0.5 gives 0.5, and 0.6 or more gives 1.
  if (cliffRangeMin == cliffRangeMax) return 0;
  return std::clamp((progress - cliffRangeMin) / (cliffRangeMax - cliffRangeMin), 0.0f, 1.0f);
}

void CliffColorizer::OnIslandAwake(Ref<Island> owner) {
  float progress = 0;
  if (owner && owner->levelNode) {
    const Ref<Campaign> campaign = owner->levelNode->GetComponentInParent<Campaign>();
    // At least 1, to keep the division below sound for a campaign without levels. Level index 9 of
    // 10 gives 0.9, so progress stays short of 1.
    const int count = campaign ? std::max<int>(1, campaign->levels.size()) : 1;
    progress = static_cast<float>(owner->levelNode->Index()) / static_cast<float>(count);
  }
  darkProbability = DarkProbabilityAt(progress);
}

Color32 CliffColorizer::GetRandomColor(float q) {
  const uint8_t r = Random::Value() < q ? 255 : 0;
  const uint8_t g = ToByte(Random::Value());
  // At q = 0 this is never above 0 and at q = 1 never below 1, so both ends are steady; at q = 0.5
  // it is the random value itself. The three draws are separate statements, which fixes their
  // order in the stream.
  const uint8_t b = ToByte(2 * q + Random::Value() - 1);
  return {r, g, b, 255};
}

void CliffColorizer::GenerateTexture() {
  std::array<Color32, kStripLength>& pixels = StripPixels();
  Color32 c = GetRandomColor(darkProbability);
  for (int i = 0; i < kStripLength; ++i) {
    const float b = (10.0f / kStripLength) * static_cast<float>(i);
    // The strip holds ten bands of 12.8 texels. Within 0.2 of a whole b the colour holds: texels
    // 11 to 15 (b from 0.86 to 1.17) repeat that of texel 10. Elsewhere a texel has a 0.6 chance
    // of a new colour. Steady texels draw nothing from the random stream, so changing the
    // threshold shifts later draws.
    if (std::abs(b - std::round(b)) > 0.2f && Random::Value() < 0.6f) {
      c = GetRandomColor(darkProbability);
    }
    pixels[i] = c;
  }
  if (cliffTex) cliffTex->SetPixels(pixels);
}

void CliffColorizer::SetShaderVariables() const {
  // With the default colours and a darkness of 0.5, mid is 0.5, and x and y move two fifths of the
  // way to it, to 0.62 and 0.38. The mix keyword stays off at exactly 0 or 1, where the strip's R
  // is the same throughout.
  const float mid = std::lerp(cliffColor0, cliffColor1, darkProbability);
  const float x = std::lerp(cliffColor0, mid, 0.4f);
  const float y = std::lerp(cliffColor1, mid, 0.4f);
  GlobalKeywords().Set("_CLIFF_MIX", darkProbability > 0 && darkProbability < 1);
  ShaderGlobals().SetVector("_CliffParams", Vec4(x, y, darkProbability, mid));
  ShaderGlobals().SetTexture("_CliffTex", cliffTex);
}

Routine<GenInfo> CliffColorizer::OnIslandFirstEnter(Ref<Island> owner) {
  // The pool is kept so that the strip goes back to the one it came from.
  pool = IslandTexturePool(owner);
  cliffTex = pool->GetTexture(1, kStripLength, true);
  cliffTex->wrap = TextureWrap::Clamp;
  GenerateTexture();
  co_yield {"Cliff Colorizer"};
}

Routine<GenInfo> CliffColorizer::OnIslandEnter(Ref<Island>) {
  SetShaderVariables();
  PublishLandNoise();
  co_yield {"CliffColorizer"};
}

void CliffColorizer::OnIslandDestroyEntered(Ref<Island>) {
  // There is no pool if the island was never entered, and then no strip to give back.
  if (pool) pool->ReturnTexture(cliffTex);
  cliffTex = {};
}

void IslandStyle2::OnCreate() {
  // A level names its style by its tile set, which is this object's name.
  if (!sceneObject->IsTemplate()) LevelStateObjectReferences::AddToDict(sceneObject);
}

void IslandStyle2::MaybeCreateTexture() {
  if (tex) return;
  tex = PixelTexture::Create(kRampWidth, 2, {}, fmt::format("{} ramp", texId));
  tex->filter = TextureFilter::Bilinear;
  tex->wrap = TextureWrap::Clamp;
  GenerateTexture();
}

void IslandStyle2::GenerateTexture() {
  std::vector<Color32> pixels(kRampWidth * 2);
  for (int x = 0; x < kRampWidth; ++x) {
    // Divides by the width, so the last texel takes the gradient at 63/64 rather than at 1. Both
    // rows are the same, so the ramp reads alike at any height.
    const Color c = gradient.Evaluate(static_cast<float>(x) / kRampWidth);
    const Color32 texel(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    pixels[x] = texel;
    pixels[x + kRampWidth] = texel;
  }
  tex->SetPixels(pixels);
}

void IslandStyle2::ApplyShaderConstants(float yearValue) {
  MaybeCreateTexture();
  // The flag is cleared as it is read, so one change of fields costs one rebuild, however many
  // applies follow.
  if (std::exchange(rampStale, false)) GenerateTexture();
  if (!colorId.empty()) ShaderGlobals().SetColor(colorId, gradient.Evaluate(yearValue));
  if (!texId.empty()) ShaderGlobals().SetTexture(texId, tex);
}

void IslandStyle2::Apply() {
  if (sceneObject->IsTemplate()) return;
  MaybeCreateTexture();
  // Rebuilds the ramp whether or not it is marked stale, so a gradient changed directly in code
  // shows too.
  GenerateTexture();
  ApplyShaderConstants(year);
  ShaderGlobals().SetFloat("_Year", year);
}

namespace {

void ApplyUnder(const Ref<SceneObject>& style, float yearValue) {
  for (const Ref<IslandStyle2>& part : style->GetComponentsInChildren<IslandStyle2>()) {
    part->ApplyShaderConstants(yearValue);
  }
}

}  // namespace

void IslandStyle2::ApplyLevelStyles(const LevelState& level, float yearValue) {
  for (const Ref<Object>& object : LevelStateObjectReferences::GetReferencedObjects(level)) {
    if (const Ref<SceneObject> style = object.As<SceneObject>()) ApplyUnder(style, yearValue);
  }
}

bool IslandStyle2::ApplyStyle(const std::string& name, float yearValue) {
  for (const Ref<Object>& object : LevelStateObjectReferences::GetRegisteredObjects()) {
    const Ref<SceneObject> style = object.As<SceneObject>();
    if (!style || style->Name() != name) continue;
    // An object of the same name without style parts does not end the search; the first one that
    // has them is applied.
    if (style->GetComponentsInChildren<IslandStyle2>().empty()) continue;
    ApplyUnder(style, yearValue);
    return true;
  }
  return false;
}

void IslandStyle::ApplyShaderConstants() const {
  ShaderGlobals().SetColor("_UpColor", upColor);
  ShaderGlobals().SetColor("_TreeColor", treeColor);
}

void LineSizeManager::SetLineWidth(float value) {
  lineWidth = value;
  ShaderGlobals().SetFloat("_LineWidth", value);
}

void LineSizeManager::UpdateLineWidth() {
  // A quarter of the way from the window's height to the display's: 1440 on a 2160 display gives
  // 1620, so a width of 1.5 times the multiplier. Heights under 1080 count as 1080, which keeps
  // lines from thinning further.
  const float h = std::lerp(static_cast<float>(Screen::Height()),
                            static_cast<float>(Screen::display.current.height), 0.25f);
  SetLineWidth(multiplier * std::max(1080.0f, h) / 1080.0f);
  // Comes after the new width is stored, so listeners that read LineWidth get it. SetLineWidth
  // alone does not raise the event.
  onLineWidthChange();
}

}  // namespace skerwind
