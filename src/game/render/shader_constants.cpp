/*
 * Publishes fixed colours on creation and again at game awake, and real time on each Update.
 * LateUpdate then rebuilds the modified floats from zero, so no result carries over from the
 * previous frame.
 */
#include "game/render/shader_constants.h"

#include "engine/core/time.h"
#include "engine/gfx/shader_globals.h"

namespace skerwind {
namespace {

constexpr std::string_view kGameKeyword = "_GAME_ON";
const ShaderId kUnscaledTimeId = "_UnscaledTime";

}  // namespace

DECLARE(ShaderConstants) {
  FIELDS(bloodColor, snowColor, foamColor, longshipColor, colorOffset, modifiers);
}

void ShaderConstants::SetColors() const {
  PropertySet& globals = ShaderGlobals();
  globals.SetColor("_BloodColor", bloodColor);
  globals.SetColor("_SnowColor", snowColor);
  globals.SetColor("_FoamColor", foamColor);
  globals.SetColor("_LongshipColor", longshipColor);
  globals.SetFloat("_ColorOffset", colorOffset);
  globals.SetFloat("_WaterLevel", kWaterLevel);
}

void ShaderConstants::OnCreate() {
  Singleton::OnCreate();
  SetColors();
}

void ShaderConstants::OnGameAwake() {
  GlobalKeywords().Set(kGameKeyword);
  SetColors();
}

void ShaderConstants::Update() { ShaderGlobals().SetFloat(kUnscaledTimeId, Time::UnscaledNow()); }

void ShaderConstants::LateUpdate() {
  composed.clear();
  // A stable sort keeps modifiers of equal order in their listed sequence, which matters because
  // multiply and add do not commute.
  std::ranges::stable_sort(modifiers, {}, [](const auto& modifier) { return modifier->sortOrder; });
  for (const std::shared_ptr<Modifier>& modifier : modifiers) {
    float& value = composed[modifier->shaderId];
    // From 0, add 2 at full alpha gives 2. A following multiply 3, add 1 at alpha 0.5 aims for 7
    // and lands on 4.5.
    value = Lerp(value, value * modifier->multiply + modifier->add, modifier->alpha);
  }
  for (const auto& [id, value] : composed) ShaderGlobals().SetFloat(id, value);
}

void ShaderConstants::OnDestroy() { GlobalKeywords().Set(kGameKeyword, false); }

}  // namespace skerwind
