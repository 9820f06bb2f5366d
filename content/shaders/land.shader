// The island's land: matt painted colour from the vertices, grass and rock as the mask says.
property texture _MainTex = white

[common]
#include "island_light.glsl"
varying vec4 color;
varying vec3 normal;
varying vec2 uv;

[vertex]
void main() {
  color = inColor;
  uv = inUv0;
  normal = ObjectToWorldVector(inNormal);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  vec3 n = normalize(normal);
  outColor = vec4(PaintedLight(Snowed(color.rgb, n), n), 1.0);
}

// The ink line: a shell pushed out along the smooth normals, which the merger bakes into the
// tangents, drawn from behind so that only its rim shows round the land.
[pass]
cull front
property float _LineWidth = 0.018
property color _InkColor = #3B2E2A

[vertex]
void main() {
  color = _InkColor;
  uv = inUv0;
  normal = ObjectToWorldVector(inNormal);
  // The merger's smooth normals point into the land.
  gl_Position = ObjectToClip(inPosition - inTangent.xyz * _LineWidth);
}

[fragment]
void main() {
  outColor = vec4(_InkColor.rgb, 1.0);
}
