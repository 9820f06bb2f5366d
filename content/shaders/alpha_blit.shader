// Copies freshly spawned particles into a position buffer: clear texels leave the target as it was.
property texture _MainTex = clear

[common]
#include "blit.glsl"

[fragment]
void main() {
  vec4 spawned = texture(_MainTex, uv);
  if (spawned.a <= 0.0) discard;
  outColor = spawned;
}
