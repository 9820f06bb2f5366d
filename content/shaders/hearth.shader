// The light of a house's hearth on the ground round it after dusk: a soft warm pool added to what
// lies under it, flickering with the fire, gone by day. The pool is a quad as large as the light
// reaches, which keeps its full strength round the middle of a long hall and fades out over the
// last `kReach` of its sides. Every house's pool is one small quad of one material, so the
// village's pools are drawn together.
queue transparent -40
blend add
depthWrite off
cull off

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
varying vec2 local;
varying vec2 halfSize;
varying vec3 world;

[vertex]
void main() {
  PassLight();
  vec2 scale = vec2(length(_ObjectToWorld[0].xyz), length(_ObjectToWorld[2].xyz));
  local = inPosition.xz * scale;
  halfSize = 0.5 * scale;
  world = ObjectToWorld(inPosition);
  gl_Position = ObjectToClip(inPosition);
  // By day the pool adds nothing anywhere, so its quad is not laid down at all.
  if (HearthGlow() <= 0.0) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}

[fragment]
const float kReach = 0.6;

void main() {
  float glow = HearthGlow();
  if (glow <= 0.0) discard;
  vec2 core = max(halfSize - kReach, vec2(0.0));
  float away = length(max(abs(local) - core, vec2(0.0)));
  float reach = clamp(1.0 - away / kReach, 0.0, 1.0);
  float flicker = 0.9 + 0.1 * sin(_Time * 6.0 + world.x * 11.0 + world.z * 5.0);
  outColor = vec4(HearthColor() * reach * reach * glow * flicker * 0.62, 1.0);
}
