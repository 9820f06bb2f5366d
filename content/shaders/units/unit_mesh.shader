// The solid things a unit carries: painted from the vertices and lit as the land is. Its outline
// copy, with the shell keyword on, is the reversed mesh pushed out a little along the smooth
// normals kept in its tangents and drawn in ink, so only its rim shows round the model.
property float _ShellOffset = 0.006
property color _InkColor = #23262B

cull front if _OUTLINE_ON

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
varying vec4 color;
varying vec3 normal;

[vertex]
void main() {
  PassLight();
  color = inColor;
  normal = ObjectToWorldVector(inNormal);
#ifdef _OUTLINE_ON
  gl_Position = ObjectToClip(inPosition + inTangent.xyz * _ShellOffset);
#else
  gl_Position = ObjectToClip(inPosition);
#endif
}

[fragment]
void main() {
#ifdef _OUTLINE_ON
  outColor = vec4(_InkColor.rgb, 1.0);
#else
  outColor = vec4(PaintedLight(color.rgb, normalize(normal)), 1.0);
#endif
}
