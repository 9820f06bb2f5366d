// Shrinks a picture to half its size. Each target pixel lies where four texels meet, so one filtered
// read is their mean. Whatever alpha the scene left behind, the result is opaque. `_SourceRect`
// is the part of the picture that the target's area takes, as a blit into part of a target asks.
property texture _MainTex = black
property vector _SourceRect = 0 0 1 1

[common]
#include "blit.glsl"

[fragment]
void main() {
  outColor = vec4(texture(_MainTex, _SourceRect.xy + uv * _SourceRect.zw).rgb, 1.0);
}
