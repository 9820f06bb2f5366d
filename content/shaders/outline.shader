// An ink line round a solid thing: a shell pushed out along the smoothed normals that are kept in
// its tangents, drawn from behind, so only its rim shows. Its width follows the screen's.
property color _InkColor = #23262B
property float _Width = 0.02

cull front

[common]
uniform float _LineWidth;
#include "island_light.glsl"
varying vec3 world;

[vertex]
void main() {
  float width = _Width * (_LineWidth > 0.0 ? _LineWidth : 1.0);
  vec3 p = inPosition + inTangent.xyz * width;
  world = ObjectToWorld(p);
  gl_Position = ObjectToClip(p);
}

[fragment]
void main() {
  outColor = vec4(Haze(_InkColor.rgb, world), 1.0);
}
