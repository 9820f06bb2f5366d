// Stamped marks that stay for the level: blood on the ground and arrows stuck in it or in
// shields. Ground quads arrive in place, with the ground's grass in their colour's alpha; upright
// ones have their corners on the pivot and open along the normal (right) and the tangent (up).
// Loose stamps follow their holder; static ones belong to the island.
property texture _MainTex = white
property color _Color = 1 1 1 1
// 1 for the stamped marks, whose ground quads carry the ground's grass in their colour's alpha;
// 0 for a plain mesh drawn like them, such as the roads' dabs, whose alpha is their own.
property float _Stamped = 0

queue transparent -10
blend alpha
depthWrite off
cull off

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
varying vec2 uv;
varying vec4 color;
varying vec3 normal;

[vertex]
void main() {
  PassLight();
  uv = inUv0;
  color = inColor * _Color;
  vec3 position = inPosition;
  // How far a stamp lying on the ground is drawn toward the camera, along the view: it stays in
  // place on the screen, but where the ground bends under it, at the foot of a ramp or a bank,
  // the rising ground no longer cuts it off along a straight line.
  float lift = 0.0;
  if (dot(inUv1, inUv1) > 0.0) {
    position += inNormal * inUv1.x + inTangent.xyz * inUv1.y;
    normal = normalize(ObjectToWorldVector(cross(inTangent.xyz, inNormal)));
  } else {
    normal = normalize(ObjectToWorldVector(inNormal));
    // A hair above the ground, so the mark never fights it.
    position += inNormal * 0.004;
    // A stamp's alpha is the grass of the ground it lies on, which hides a little of it; the
    // mark itself is as solid as it was drawn.
    lift = 0.04 * _Stamped;
    color.a = mix(color.a, _Color.a * (1.0 - 0.3 * inColor.a), _Stamped);
  }
#if defined(_LOOSE_ON)
  color.a *= 0.92;
#endif
  gl_Position = WorldToClip(ObjectToWorld(position) - normalize(_CameraToWorld[2].xyz) * lift);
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
