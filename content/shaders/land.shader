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
  outColor = vec4(PaintedLight(color.rgb, n), 1.0);
}
