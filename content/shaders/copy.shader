// Replaces the target's pixels by the source's.
property texture _MainTex = black

[common]
#include "blit.glsl"

[fragment]
void main() {
  outColor = texture(_MainTex, uv);
}
