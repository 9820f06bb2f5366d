// Shrinks a picture to half its size. Each target pixel lies where four texels meet, so one filtered
// read is their mean. Whatever alpha the scene left behind, the result is opaque.
property texture _MainTex = black

[common]
#include "blit.glsl"

[fragment]
void main() {
  outColor = vec4(texture(_MainTex, uv).rgb, 1.0);
}
