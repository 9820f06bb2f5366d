// The village's houses and the longships' hulls: painted timber, thatch, turf and limewash from the
// vertices, lit as the land is, with the same ink line round them. The mirrored copy is the calm
// sea's reflection of them, drawn faint over the water without its ink line.
// Present so that the sea's reflection can be drawn from a copy with "_MIRROR_ON".
property float _Mirror = 0

queue transparent -30 if _MIRROR_ON
blend alpha if _MIRROR_ON
depthWrite off if _MIRROR_ON

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
#include "mirror.glsl"
varying vec4 color;
varying vec3 normal;
varying vec3 world;

[vertex]
void main() {
  PassLight();
  color = inColor;
  normal = ObjectToWorldVector(inNormal);
  world = ObjectToWorld(inPosition);
#ifdef _MIRROR_ON
  gl_Position = MirrorToClip(world);
#else
  gl_Position = ObjectToClip(inPosition);
#endif
}

[fragment]
// The baker's colour of doors and windows, which the hearth lights from within after dusk.
const vec3 kOpening = vec3(0.169, 0.129, 0.106);

void main() {
#ifdef _MIRROR_ON
  DropUnseenMirror();
#endif
  vec3 n = normalize(normal);
  vec3 albedo = Snow(color.rgb, n);
  vec3 lit = PaintedLight(albedo, n);
  float opening = 1.0 - smoothstep(0.02, 0.06, length(color.rgb - kOpening));
  // The hearth flickers a little, each house in its own time.
  float flicker = 0.9 + 0.1 * sin(_Time * 7.0 + world.x * 13.0 + world.z * 7.0);
  lit = mix(lit, HearthColor() * flicker, opening * HearthGlow());
  vec3 seen = Haze(lit, world);
  // A lit window shines through the night's haze.
  seen = mix(seen, HearthColor() * flicker, opening * HearthGlow() * 0.6);
#ifdef _MIRROR_ON
  outColor = MirrorColor(vec4(seen, 1.0));
#else
  outColor = vec4(seen, 1.0);
#endif
}

// The ink line: a shell pushed out along the smooth normals that the baker keeps in the tangents,
// drawn from behind so that only its rim shows. The reflection has none, so it writes nothing and
// costs nothing there.
[pass]
cull front
colorMask none if _MIRROR_ON
property float _ShellOffset = 0.008
property color _InkColor = #23262B

[vertex]
void main() {
  PassLight();
  color = _InkColor;
  normal = ObjectToWorldVector(inNormal);
  gl_Position = ObjectToClip(inPosition + inTangent.xyz * _ShellOffset);
}

[fragment]
void main() {
  outColor = vec4(_InkColor.rgb, 1.0);
}
