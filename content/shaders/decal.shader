// Stamped marks that stay for the level: blood on the ground and arrows stuck in it or in
// shields. Ground quads arrive in place; upright ones have their corners on the pivot and open
// along the normal (right) and the tangent (up). Loose stamps follow their holder; static ones
// belong to the island.
property texture _MainTex = white
property color _Color = 1 1 1 1

queue transparent -10
blend alpha
depthWrite off
cull off

[common]
#include "island_light.glsl"
varying vec2 uv;
varying vec4 color;
varying vec3 normal;

[vertex]
void main() {
  uv = inUv0;
  color = inColor * _Color;
  vec3 position = inPosition;
  if (dot(inUv1, inUv1) > 0.0) {
    position += inNormal * inUv1.x + inTangent.xyz * inUv1.y;
    normal = normalize(ObjectToWorldVector(cross(inTangent.xyz, inNormal)));
  } else {
    normal = normalize(ObjectToWorldVector(inNormal));
    // A hair above the ground, so the mark never fights it.
    position += inNormal * 0.004;
  }
#if defined(_LOOSE_ON)
  color.a *= 0.92;
#endif
  gl_Position = ObjectToClip(position);
}

[fragment]
void main() {
  vec4 tex = texture(_MainTex, uv) * color;
  if (tex.a < 0.02) discard;
#if defined(_STATIC_ON)
  tex.rgb = PaintedLight(tex.rgb, normal);
#endif
  outColor = tex;
}
