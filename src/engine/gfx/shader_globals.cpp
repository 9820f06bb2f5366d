/*
 * Holds the one property set and the one keyword set that all callers share, made on first use and
 * emptied at reset.
 */
#include "engine/gfx/shader_globals.h"

#include "engine/core/world.h"

namespace engine {
namespace {

const RegisterSystem kForgetGlobals(Phase::Reset, [] {
  ShaderGlobals().Clear();
  GlobalKeywords() = {};
});

}  // namespace

PropertySet& ShaderGlobals() {
  static PropertySet globals;
  return globals;
}

KeywordSet& GlobalKeywords() {
  static KeywordSet keywords;
  return keywords;
}

}  // namespace engine
