// The smoke of a hearth over a standing house's chimney: a few pale puffs that climb from the
// chimney's top, grow, lean with the wind and fade. Each puff's four corners sit at the
// chimney; the first texture coordinates hold its corner, the second where it is in the climb and
// how it differs from the others.
property color _SmokeColor = #D8D6CF
// How high a puff climbs before it is gone, in world units.
property float _Rise = 0.7

queue transparent 3
blend alpha
depthWrite off
cull off

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
uniform vec4 _WindDir;
varying vec2 local;
varying float fade;

[vertex]
void main() {
  PassLight();
  vec3 origin = ObjectToWorld(vec3(0.0));
  // Each house breathes in its own time, from where it stands.
  float own = fract(sin(dot(origin.xz, vec2(12.9898, 78.233))) * 43758.5453);
  // The puffs climb at one pace, each a sixth of the climb behind the one before, so that they
  // rise as one wisp: at paces of their own they bunched into balls that hung apart in the air.
  float t = fract(_Time * 0.1 + inUv1.x + own);
  // They leave the chimney slowly and speed up as they grow, so the small ones near it touch.
  float climbed = t * sqrt(t);
  // The smoke leans the way the world's wind blows.
  vec2 wind = dot(_WindDir.xz, _WindDir.xz) > 1e-4 ? normalize(_WindDir.xz) : vec2(0.0);
  vec3 drift = vec3(wind.x, 0.0, wind.y) * 0.3 * t * t;
  float sway = sin(_Time * 0.7 + inUv1.y * 6.0 + own * 6.2832) * 0.04 * t;
  vec3 centre = origin + vec3(0.0, climbed * _Rise, 0.0) + drift + _CameraToWorld[0].xyz * sway;
  float size = mix(0.05, 0.2, t);
  local = inUv0;
  vec3 world = centre + (_CameraToWorld[0].xyz * inUv0.x + _CameraToWorld[1].xyz * inUv0.y) * size;
  fade = smoothstep(0.0, 0.1, t) * (1.0 - t) * (1.0 - t);
  gl_Position = WorldToClip(world);
}

[fragment]
void main() {
  float a = smoothstep(1.0, 0.2, length(local)) * fade * 0.8;
  if (a < 0.01) discard;
  vec3 smoke = PaintedLight(_SmokeColor.rgb, vec3(0.0, 1.0, 0.0));
  outColor = vec4(smoke, a);
}
