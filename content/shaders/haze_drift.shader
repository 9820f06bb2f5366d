// Banks of haze drifting round the island: soft sprites in the colour of the hour's haze, so that
// they glow at dawn and sink into the dark at night rather than standing out as pale blobs.
property texture _MainTex = white

queue transparent
blend alpha
cull off
depthWrite off

[common]
#include "island_light.glsl"
varying vec2 uv;
varying vec4 color;

[vertex]
void main() {
  uv = inUv0;
  color = inColor;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  vec4 tex = texture(_MainTex, uv) * color;
  outColor = vec4(tex.rgb * HazeColor(), tex.a);
}
