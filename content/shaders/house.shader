// The village's houses: painted timber, thatch, turf and limewash from the vertices, lit as the
// land is, with the same ink line round them.
[common]
#include "island_light.glsl"
varying vec4 color;
varying vec3 normal;
varying vec3 world;

[vertex]
void main() {
  color = inColor;
  normal = ObjectToWorldVector(inNormal);
  world = ObjectToWorld(inPosition);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
// The baker's colour of doors and windows, which the hearth lights from within after dusk.
const vec3 kOpening = vec3(0.169, 0.129, 0.106);
const vec3 kHearth = vec3(1.0, 0.72, 0.36);

void main() {
  vec3 n = normalize(normal);
  vec3 albedo = Snow(color.rgb, n);
  vec3 lit = PaintedLight(albedo, n);
  float opening = 1.0 - smoothstep(0.02, 0.06, length(color.rgb - kOpening));
  float dusk = smoothstep(0.1, -0.12, SunToward().y);
  lit = mix(lit, kHearth, opening * dusk * 0.85);
  outColor = vec4(Haze(lit, world), 1.0);
}

// The ink line: a shell pushed out along the smooth normals that the baker keeps in the tangents,
// drawn from behind so that only its rim shows.
[pass]
cull front
property float _ShellOffset = 0.008
property color _InkColor = #23262B

[vertex]
void main() {
  color = _InkColor;
  normal = ObjectToWorldVector(inNormal);
  gl_Position = ObjectToClip(inPosition + inTangent.xyz * _ShellOffset);
}

[fragment]
void main() {
  outColor = vec4(_InkColor.rgb, 1.0);
}
