// The smoke of a burning house: eight puffs that ride the plume's ribbons, read from an 8 x 8
// position texture, grow and fade as they climb, and glow with flame near the roof while the fire
// is high. "_Fire" is the house's fire, 0 when out.
property texture _PosTex = black
property vector _Bounds_Min = 0 0 0 0
property vector _Bounds_Max = 1 1 1 0
property float _TotalDistance = 1
property float _Random = 0
property float _Fire = 0
// How far the puffs climb on beyond the traced plume, so that a fire reads from across the island.
property float _Rise = 1.4
property color _SmokeColor = #4A4B50
property color _FlameColor = #F08A3A

queue transparent 5
blend alpha
depthWrite off
cull off

[common]
#include "island_light.glsl"
varying vec2 local;
varying float fade;
varying float flame;

[vertex]
void main() {
  float fire = clamp(_Fire, 0.0, 1.0);
  // The puffs climb at one pace, each an eighth of the climb behind the one before it (uv0.x), so
  // that they rise as one column from the roof instead of bunching into balls with gaps between.
  // The plume's first steps are its longest, so the puffs ride it slowly at first and faster as
  // they grow: the small ones near the roof stay close enough to touch, and the column starts at
  // the flames instead of hanging above them.
  float t = fract(_Time * 0.2 + inUv0.x + _Random);
  float along = t * sqrt(t);
  vec2 at = vec2((along * 7.0 + 0.5) / 8.0, (floor(inUv0.y * 7.99) + 0.5) / 8.0);
  vec4 node = textureLod(_PosTex, at, 0.0);
  vec3 world = mix(_Bounds_Min.xyz, _Bounds_Max.xyz, node.rgb);
  world.y += t * t * _Rise * fire;
  float size = mix(0.22, 0.85 + 0.3 * inUv2.y, t) * (0.6 + 0.4 * fire);
  float turn = _Time * (inUv2.y - 0.5) * 1.5;
  vec2 c = mat2(cos(turn), sin(turn), -sin(turn), cos(turn)) * inUv1;
  local = inUv1;
  world += (_CameraToWorld[0].xyz * c.x + _CameraToWorld[1].xyz * c.y) * size;
  fade = smoothstep(0.0, 0.06, t) * (1.0 - t * t) * fire;
  // The lowest puffs take the flames' light from below, and no more: the fire is the tongues'.
  flame = 0.2 * (1.0 - smoothstep(0.0, 0.18, node.a)) * clamp(_Fire * 1.5 - 0.3, 0.0, 1.0);
  gl_Position = fire > 0.0 ? WorldToClip(world) : vec4(2.0, 2.0, 2.0, 1.0);
}

[fragment]
void main() {
  // Round within the quad: gone before its edges, so that a puff never shows a corner.
  float r = length(local);
  float a = smoothstep(1.0, 0.3, r) * fade * 0.9;
  if (a < 0.01) discard;
  vec3 smoke = PaintedLight(_SmokeColor.rgb * 1.6, vec3(0.0, 1.0, 0.0));
  vec3 colour = mix(smoke, _FlameColor.rgb * 1.2, flame);
  outColor = vec4(colour, a);
}
