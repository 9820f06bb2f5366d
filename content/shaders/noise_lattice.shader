// Bakes the land's noise lattice (land_noise.glsl): two texels of bytes a cell, the high and the
// low byte of each corner's hash in sixteen bits.

[common]
#include "blit.glsl"
#include "land_noise.glsl"

[fragment]
void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy);
  vec4 h = CellHashes(vec2(float(texel.x / 2), float(texel.y)) - kLatticeHalf);
  vec4 bits = floor(h * 65536.0);
  vec4 high = floor(bits / 256.0);
  outColor = (texel.x % 2 == 0 ? high : bits - high * 256.0) / 255.0;
}
