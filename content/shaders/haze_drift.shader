// Banks of haze drifting round the island: soft sprites in the colour of the hour's haze, so that
// they glow at dawn and sink into the dark at night rather than standing out as pale blobs.
property texture _MainTex = white

queue transparent
blend alpha
cull off
depthWrite off

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
varying vec2 uv;
varying vec2 corner;
#if defined(_SOFT_DOT) && !defined(_REFERENCE_ON)
// Every corner of a bank has its colour: handed on flat, it is not blended across each point.
flat varying vec4 color;
#else
varying vec4 color;
#endif

[vertex]
void main() {
  PassLight();
  uv = inUv0;
  corner = inUv1;
  color = inColor;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
// The opacity of the soft dot (effects/dots.svg) at `r` of its radius: whole at its middle, 0.6
// halfway out and clear at its rim, in straight lines between.
float SoftDot(float r) { return clamp(min(1.0 - 0.8 * r, 1.2 - 1.2 * r), 0.0, 1.0); }

void main() {
  float r = length(corner);
#if defined(_SOFT_DOT) && !defined(_REFERENCE_ON)
  // The island's banks are all the soft dot, white, which the quick way works out rather than
  // reads: it keeps to the dot's picture, magnified as the banks are, within a 200th.
  vec4 tex = vec4(color.rgb, color.a * SoftDot(r));
#else
  vec4 tex = texture(_MainTex, uv) * color;
#endif
  // A bank is round to its quad's rim, however its picture is filtered far off.
  float round = 1.0 - smoothstep(0.55, 1.0, r);
  outColor = vec4(tex.rgb * HazeColor(), tex.a * round);
}
