// Bakes the turf's noises (TurfNoises in land_noise.glsl) over the ground of an island, a texel
// every `_TurfNoiseBake.z` units from its corner at `_TurfNoiseBake.xy`, for the land to read in
// one look.

[common]
#include "blit.glsl"
#include "land_noise.glsl"
uniform vec4 _TurfNoiseBake;

[fragment]
void main() { outColor = TurfNoises(_TurfNoiseBake.xy + gl_FragCoord.xy * _TurfNoiseBake.z); }
