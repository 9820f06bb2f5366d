// The village's houses: painted timber, thatch, turf and limewash from the vertices, lit as the
// land is, with the same ink line round them.
[common]
#include "island_light.glsl"
varying vec4 color;
varying vec3 normal;

[vertex]
void main() {
  color = inColor;
  normal = ObjectToWorldVector(inNormal);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  outColor = vec4(PaintedLight(color.rgb, normalize(normal)), 1.0);
}

// The ink line: a shell pushed out along the smooth normals that the baker keeps in the tangents,
// drawn from behind so that only its rim shows.
[pass]
cull front
property float _LineWidth = 0.008
property color _InkColor = #23262B

[vertex]
void main() {
  color = _InkColor;
  normal = ObjectToWorldVector(inNormal);
  gl_Position = ObjectToClip(inPosition + inTangent.xyz * _LineWidth);
}

[fragment]
void main() {
  outColor = vec4(_InkColor.rgb, 1.0);
}
