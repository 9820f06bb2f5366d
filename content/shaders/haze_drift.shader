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
varying vec2 corner;
varying vec4 color;

[vertex]
void main() {
  uv = inUv0;
  corner = inUv1;
  color = inColor;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  vec4 tex = texture(_MainTex, uv) * color;
  // A bank is round to its quad's rim, however its picture is filtered far off.
  float round = 1.0 - smoothstep(0.55, 1.0, length(corner));
  outColor = vec4(tex.rgb * HazeColor(), tex.a * round);
}
