// The land's value noise: a hash at each whole-numbered point, blended smoothly between them. The
// quick way reads the four hashes round a point from a lattice that the device baked once with
// the same sums (`noise_lattice.shader`), in sixteen bits each, so that it gives the same values
// to a 65,536th without four sines for every noise of every pixel. A shader that defines
// LAND_NOISE_COARSE before it takes this file in reads only the high byte of each hash.
uniform sampler2D _NoiseLattice;

// The lattice holds the points from -kLatticeHalf to kLatticeHalf - 1 along each axis: the land's
// finest noise, eleven to a unit, reaches that no further than 23 units from the island's centre.
const int kLatticeCells = 512;
const float kLatticeHalf = 256.0;

float LatticeHash(vec2 i) { return fract(sin(dot(i, vec2(127.1, 311.7))) * 43758.5453); }

// The hashes of the corners of cell `i`: i, i + x, i + z and i + x + z.
vec4 CellHashes(vec2 i) {
  return vec4(LatticeHash(i), LatticeHash(i + vec2(1, 0)), LatticeHash(i + vec2(0, 1)),
              LatticeHash(i + vec2(1, 1)));
}

float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
#ifdef _REFERENCE_ON
  vec4 h = CellHashes(i);
  return mix(mix(h.x, h.y, f.x), mix(h.z, h.w, f.x), f.y);
#else
  // The blend of the four hashes is a weighted sum, so it is taken of the bytes as they are read,
  // and their scale and the half step below each hash are applied to the sum once.
  vec2 g = 1.0 - f;
  vec4 weights = vec4(g.x * g.y, f.x * g.y, g.x * f.y, f.x * f.y);
  ivec2 cell = (ivec2(i) + int(kLatticeHalf)) & (kLatticeCells - 1);
  float high = dot(texelFetch(_NoiseLattice, ivec2(cell.x * 2, cell.y), 0), weights);
#ifdef LAND_NOISE_COARSE
  // A noise that only shades a colour keeps to the plain one within a 512th from the high bytes
  // alone: half the reads.
  return high * (255.0 / 256.0) + 0.5 / 256.0;
#else
  float low = dot(texelFetch(_NoiseLattice, ivec2(cell.x * 2 + 1, cell.y), 0), weights);
  return high * (255.0 / 256.0) + low * (255.0 / 65536.0) + 0.5 / 65536.0;
#endif
#endif
}

// What the turf's noises give at a point of the ground: x its patches a little ahead of and behind
// the season, y its broad swells of sward, z what its lush clumps and w what its dry patches grow
// from. The island bakes them once over its ground (`turf_noise.shader`), and turf reads them there
// in one look.
vec4 TurfNoises(vec2 xz) {
  return vec4(Noise(xz * 0.9) * 0.6 + Noise(xz * 3.1) * 0.4, Noise(xz * 0.45 + 7.3),
              Noise(xz * 1.7 + 3.1) * 0.75 + Noise(xz * 5.3) * 0.25,
              Noise(xz * 1.3 - 5.7) * 0.8 + Noise(xz * 4.1) * 0.2);
}
