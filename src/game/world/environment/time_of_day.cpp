/*
 * Turns the fraction of the day into global shader values. On each update TimeOfDay takes the
 * fraction from its EnvironmentManager and hands it to Apply, which reads the gradients and writes
 * the results to the shader globals. Saturation takes another way: Apply changes a modifier object
 * shared with ShaderConstants, which must be registered there first and is withdrawn on
 * destruction. The mirror colour also depends on the cloud coverage that WorldWeather publishes.
 */
#include "game/world/environment/time_of_day.h"

#include "engine/gfx/shader_globals.h"
#include "game/world/environment/environment_manager.h"

namespace skerwind {
namespace {

const ShaderId kSideSunColorId = "_SideSunColor";
const ShaderId kUpSunColorId = "_UpSunColor";
const ShaderId kMinAmbientColorId = "_MinAmbientColor";
const ShaderId kMaxAmbientColorId = "_MaxAmbientColor";
const ShaderId kMirrorColorId = "_MirrorColor";
const ShaderId kMirrorColor2Id = "_MirrorColor2";
const ShaderId kCloudColorId = "_CloudColor";
const ShaderId kFogColorId = "_FogColor";
const ShaderId kLutLerpId = "_LutLerp";
const ShaderId kSunDirId = "_SunDir";
const ShaderId kCloudCoverageId = "_CloudCoverage";
/// The sea's shaders show the moon only with this keyword.
constexpr std::string_view kMoonKeyword = "_MOON_ON";
/// The sun's height below which the keyword is on: a little above the height at which the
/// shaders begin to show the moon, -0.08, so that rounding never leaves it out when it shows.
constexpr float kMoonRises = -0.05f;

}  // namespace

DECLARE(TimeOfDay) {
  FIELDS(sideSunColor, upSunColor, minAmbientColor, maxAmbientColor, mirrorColor, cloudColor,
         fogColor, lutLerp, saturation, sunIntensity, ambientIntensity);
}

void TimeOfDay::OnGameAwake() {
  const Ref<ShaderConstants> constants = ShaderConstants::Instance();
  if (!constants) return;
  std::vector<std::shared_ptr<ShaderConstants::Modifier>>& modifiers = constants->modifiers;
  // The search keeps a second awake from adding the same modifier twice.
  if (std::ranges::find(modifiers, saturationModifier) == modifiers.end()) {
    modifiers.push_back(saturationModifier);
  }
}

void TimeOfDay::OnDestroy() {
  if (const Ref<ShaderConstants> constants = ShaderConstants::Instance()) {
    std::erase(constants->modifiers, saturationModifier);
  }
}

void TimeOfDay::Update() {
  if (const Ref<EnvironmentManager> manager = Manager()) Apply(manager->day.DayFraction());
}

void TimeOfDay::Apply(float f) {
  // Folds the day so that morning and evening share the gradients: 0.25 and 0.75 both give 0.5,
  // while 0.5 gives 1.
  const float time = f < 0.5f ? 2 * f : 2 - 2 * f;
  PropertySet& globals = ShaderGlobals();
  globals.SetVector(kSideSunColorId, sideSunColor.Evaluate(time).ToVec4() * sunIntensity);
  globals.SetVector(kUpSunColorId, upSunColor.Evaluate(time).ToVec4() * sunIntensity);
  globals.SetVector(kMinAmbientColorId, minAmbientColor.Evaluate(time).ToVec4() * ambientIntensity);
  globals.SetVector(kMaxAmbientColorId, maxAmbientColor.Evaluate(time).ToVec4() * ambientIntensity);
  const Vec4 fog = fogColor.Evaluate(time).ToVec4();
  const Vec4 mirror = mirrorColor.Evaluate(time).ToVec4();
  const Vec4 cloud = cloudColor.Evaluate(time).ToVec4();
  globals.SetVector(kFogColorId, fog);
  globals.SetVector(kMirrorColorId, mirror);
  globals.SetVector(kCloudColorId, cloud);
  // Shifts the colour channels so that 0.5 in the gradient means no offset; alpha passes
  // unchanged.
  globals.SetVector(kLutLerpId, lutLerp.Evaluate(time).ToVec4() - Vec4(0.5f, 0.5f, 0.5f, 0));
  const float angle = f * 2 * kPi;
  // The direction uses the unfolded fraction, so the sun does not retrace its path: 0 gives (0,
  // -1), 0.25 gives (1, 0), 0.5 gives (0, 1) and 0.75 gives (-1, 0).
  globals.SetVector(kSunDirId, Vec4(std::sin(angle), -std::cos(angle), 0, 0));
  GlobalKeywords().Set(kMoonKeyword, -std::cos(angle) < kMoonRises);
  saturationModifier->add = saturation.Evaluate(time);
  // Reads back the coverage last written to the globals, so this colour can lag the weather by an
  // update, depending on which component runs first.
  mirrorColor2 = Lerp(mirror, cloud, globals.GetVector(kCloudCoverageId).x);
  globals.SetVector(kMirrorColor2Id, mirrorColor2);
}

}  // namespace skerwind
