// The island's land: matt painted turf, sand and layered stone, recoloured by the island's style and
// its cliff strip, shaded by the light its corners let through, with an ink line round it. The
// mirrored copy is the calm sea's reflection of it, drawn faint over the water without its line.
property texture _MainTex = white
property float _Stencil = 0
property float _Static = 0
property float _Mirror = 0

queue transparent -30 if _MIRROR_ON
blend alpha if _MIRROR_ON
depthWrite off if _MIRROR_ON

// The depth copy stands among the background, before the haze, and writes only the depth.
queue background -1 if _DEPTH_ON
colorMask none if _DEPTH_ON
depthWrite off if _DEPTH_ON _REFERENCE_ON

[common]
#define LIGHT_FROM_VERTEX
// Turf's noises only shade its colour, where rock's set the edges of its courses.
#if defined(_TURF_ONLY) || defined(_FLAT_TURF)
#define LAND_NOISE_COARSE
#endif
#include "island_light.glsl"
#include "land_noise.glsl"
#include "mirror.glsl"
uniform vec4 _TurfColor;
uniform sampler2D _TurfTex;
uniform vec4 _StoneColor;
uniform sampler2D _StoneTex;
uniform vec4 _SandColor;
uniform sampler2D _CliffTex;
uniform vec4 _CliffParams;
uniform float _Year;
uniform sampler2D _HighlightTex;
varying vec4 color;
varying vec3 normal;
varying vec3 world;
varying vec2 uv;

[vertex]
void main() {
  PassLight();
  color = inColor;
  uv = inUv0;
  normal = ObjectToWorldVector(inNormal);
  world = ObjectToWorld(inPosition);
#ifdef _MIRROR_ON
  gl_Position = MirrorToClip(world);
#else
  gl_Position = ObjectToClip(inPosition);
#endif
}

[fragment]
// The kit's own colours, which the style's replace.
const vec3 kTurf = vec3(0.58, 0.66, 0.35);
const vec3 kStone = vec3(0.67, 0.54, 0.40);
const vec3 kSand = vec3(0.902, 0.835, 0.659);

bool HasStyle() { return dot(_TurfColor.rgb, _TurfColor.rgb) > 1e-4; }

// The merger draws the triangles of one kind at every point with a keyword that says so, and the
// quick way shades only what that kind needs: turf; flat turf that no door treads, which is never
// worn; rock; sheer rock without sand, on which no moss grows and no water laps.
#ifndef _REFERENCE_ON
#if defined(_TURF_ONLY) || defined(_FLAT_TURF)
#define ONLY_TURF
#endif
#if defined(_ROCK_ONLY) || defined(_SHEER_ROCK)
#define ONLY_ROCK
#endif
#ifdef _FLAT_TURF
#define FLAT_TURF
#endif
#ifdef _SHEER_ROCK
#define SHEER_ROCK
#endif
#endif

// The device shades turf and rock alike for every group of pixels, whichever each point is, so
// the noises that both kinds of ground need are worked out once, each for the kind that the point
// is: `a` to `e` hold what Turf() or else what Stone() and Sand() read.
struct Shared {
  float a, b, c, d, e;
};

Shared SharedNoise(bool grass) {
  vec2 xz = world.xz;
  return Shared(Noise(grass ? xz * 0.9 : xz * 1.7 + world.y), Noise(grass ? xz * 3.1 : xz * 6.0),
                Noise(grass ? xz * 0.45 + 7.3 : xz * 4.3), Noise(grass ? xz * 1.7 + 3.1 : xz * 11.0),
                Noise(grass ? xz * 5.3 : xz * 2.0));
}

// The turf's noises (TurfNoises) from those that turf and rock share, and two of its own.
vec4 TurfNoisesFrom(Shared noise) {
  return vec4(noise.a * 0.6 + noise.b * 0.4, noise.c, noise.d * 0.75 + noise.e * 0.25,
              Noise(world.xz * 1.3 - 5.7) * 0.8 + Noise(world.xz * 4.1) * 0.2);
}

// Turf alone reads its noises where the island baked them (`_TURF_BAKED`), `_TurfNoiseArea`
// giving the bake's corner in x and z and its texels a unit over its width and height. Read within
// a layer by the device, 32 texels a unit, they keep to the worked ones within a 150th, where
// their sharpest use turns a 180th into a step of colour. A keyword, as the device works out both
// sides of a branch on a value that every pixel shares.
uniform sampler2D _TurfNoiseTex;
uniform vec4 _TurfNoiseArea;

vec4 BakedTurfNoises() {
#ifdef _TURF_BAKED
  return textureLod(_TurfNoiseTex, (world.xz - _TurfNoiseArea.xy) * _TurfNoiseArea.zw, 0.0);
#else
  return TurfNoises(world.xz);
#endif
}

// `noise` is TurfNoises() at the point.
vec3 Turf(vec3 kit, vec4 noise) {
  if (!HasStyle()) return kit;
  // Patches a little ahead of and behind the season, so the turf is never one flat colour.
  float spot = noise.x;
  float season = fract(_Year) + (spot - 0.5) * 0.2;
  vec3 style = texture(_TurfTex, vec2(clamp(season, 0.01, 0.99), 0.5)).rgb;
  // Broad swells of lighter and darker sward, as grazed and sheltered ground differ.
  float sward = 0.94 + noise.y * 0.12;
  // The kit's own tones are kept faint: they follow its triangles, which must not show.
  vec3 tone = mix(vec3(1.0), kit / kTurf, 0.45);
  vec3 turf = tone * mix(_TurfColor.rgb, style, 0.7) * sward;
  // Clumps of lush dark grass in the hollows of the sward, and sun-dried patches on its swells,
  // each about a tile across, so that flat ground reads as a meadow from the game's height.
  float lush = smoothstep(0.58, 0.78, noise.z);
  float dry = smoothstep(0.62, 0.82, noise.w);
  turf = mix(turf, turf * vec3(0.78, 0.86, 0.8), lush * 0.7);
  turf = mix(turf, turf * vec3(1.14, 1.08, 0.86), dry * (1.0 - lush) * 0.6);
  return turf;
}

float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }

// Courses of stone: a band for each course, its height wobbling along the wall, with a dark seam
// between courses, so that the cliffs read as layered rock rather than one smear.
const float kCourse = 0.19;

float Courses(vec3 p, Shared noise, out float seam) {
  float wobble = (noise.a - 0.5) * 0.09 + (noise.b - 0.5) * 0.03;
  float h = (p.y + wobble) / kCourse;
  float course = floor(h);
  float within = fract(h);
  seam = smoothstep(0.1, 0.0, within) + smoothstep(0.9, 1.0, within) * 0.6;
  return Hash(vec3(course, floor(p.x * 0.7 + course * 3.1), floor(p.z * 0.7 - course)));
}

vec3 Stone(vec3 kit, vec3 n, vec3 face, Shared noise) {
  // The cliff strip runs up the island, a steady band for each layer with chipped stone between.
  vec4 strip = texture(_CliffTex, vec2(0.5, clamp((world.y + 0.7) * 0.1, 0.0, 1.0)));
  float light = _CliffParams.x > 0.0 ? _CliffParams.w : 0.7;
#ifdef _CLIFF_MIX
  light = mix(_CliffParams.x, _CliffParams.y, strip.r);
#endif
  light += (strip.g - 0.5) * 0.2 - strip.b * 0.08;
  float seam;
  float course = Courses(world, noise, seam);
  // Courses alternate in shade; faces that look up are weathered pale; chips differ face by face.
  // The faces are binned half a step off the round numbers that flat tops and ramps sit on, or the
  // derivatives' rounding would flip a face between two bins from pixel to pixel.
  light += (course - 0.5) * 0.3 + 0.12;
#ifdef SHEER_ROCK
  const float up = 0.0;
#else
  float up = smoothstep(0.3, 0.9, face.y);
#endif
  light -= up * 0.22;
  light += (Hash(floor(face * 6.0 + 0.5)) - 0.5) * mix(0.16, 0.4, up);
  // The foot of a sea cliff is dark and wet where the water washes it.
  float wet = smoothstep(0.12, -0.08, world.y);
  light -= wet * 0.35;
  vec3 stone;
  if (!HasStyle()) {
    stone = kit * (0.75 + light * 0.35);
  } else {
    stone = kit / kStone * texture(_StoneTex, vec2(clamp(1.0 - light, 0.01, 0.99), 0.5)).rgb;
  }
  stone *= 1.0 - seam * 0.28 * (1.0 - up);
#ifndef SHEER_ROCK
  // Moss and lichen on the rocks' tops, so that a crag reads as weathered stone.
  float moss = up * smoothstep(0.38, 0.62, noise.c * 0.7 + noise.d * 0.3);
  vec3 mossColor = HasStyle() ? _TurfColor.rgb * 0.8 : kTurf * 0.8;
  stone = mix(stone, mossColor, moss * 0.65);
#endif
  // A thin line of weed just above the water.
  float weed = smoothstep(0.06, 0.0, abs(world.y + 0.04)) * 0.5;
  return mix(stone, stone * vec3(0.55, 0.62, 0.45), weed);
}

// Sand that darkens as it nears the water, and a line of foam where the water laps it.
vec3 Sand(vec3 sand, Shared noise) {
  float wet = smoothstep(-0.01, -0.085, world.y);
  sand = mix(sand, sand * vec3(0.72, 0.7, 0.66), wet);
  float t = _Time;
  float lap = -0.098 + 0.008 * sin(t * 1.3 + noise.e * 6.0);
  float foam = smoothstep(0.012, 0.0, abs(world.y - lap));
  return mix(sand, vec3(0.945, 0.957, 0.933), foam * 0.85);
}

// The spots' highlights on the ground round them. Each spot colours the corner just above it, so the
// blend between corners spreads its colour over its own tile and fades at the tile's edge. The
// unlit corners are clear black, so the blend's colour is divided by its weight.
vec3 Highlight(vec3 lit, vec3 n) {
#if defined(_NO_HIGHLIGHT) && !defined(_REFERENCE_ON)
  // No spot is lit, so the grid of highlights is clear everywhere and the ground keeps its light.
  return lit;
#else
  if (!HasVolume(_AoTexVolume) || n.y < 0.35) return lit;
  vec3 v = (_World2Voxel * vec4(world, 1.0)).xyz;
  vec4 mark = VolumeLinear(_HighlightTex, _AoTexVolume.xyz, v - vec3(0.5, 0.1, 0.5));
  if (mark.a < 0.02) return lit;
  vec3 tint = mark.rgb / mark.a;
  float tile = smoothstep(0.3, 0.62, mark.a) * smoothstep(0.35, 0.7, n.y);
  // A lighter rim where the tile ends, so that neighbouring lit spots still read one by one.
  float rim = smoothstep(0.3, 0.42, mark.a) * smoothstep(0.62, 0.42, mark.a);
  vec3 glow = mix(lit, tint * (0.55 + 0.45 * max(max(lit.r, lit.g), lit.b)), 0.5);
  return mix(lit, mix(glow, tint, rim * 0.6), tile);
#endif
}

#ifdef _DEPTH_ON
void main() { outColor = vec4(0.0); }
#else
void main() {
#ifdef _MIRROR_ON
  DropUnseenMirror();
#endif
  // The faces' own slope, which the kit's normals smooth away: a carved look, and ramps that tilt.
  vec3 soft = normalize(normal);
  vec3 face = normalize(cross(dFdx(world), dFdy(world)));
  if (dot(face, soft) < 0.0) face = -face;
  vec3 n = normalize(mix(soft, face, 0.8));
  vec3 kit = color.rgb;
  // The mask marks turf; the kit's paint says so too, where a mask is missing.
#if defined(ONLY_TURF)
  const bool grass = true;
#elif defined(ONLY_ROCK)
  const bool grass = false;
#else
  bool grass = texture(_MainTex, uv).g > 0.1 && texture(_MainTex, uv).r < 0.9;
  grass = grass || (kit.g > kit.r * 1.04 && kit.g > kit.b * 1.3);
#endif
  vec3 albedo;
#ifdef ONLY_TURF
  albedo = Turf(kit, BakedTurfNoises());
#else
  Shared noise = SharedNoise(grass);
  if (grass) albedo = Turf(kit, TurfNoisesFrom(noise));
#endif
  if (grass) {
#ifndef FLAT_TURF
    // Turf on a slope is worn to earth along the path, so that ramps read as ways up.
    float slope = smoothstep(0.99, 0.9, n.y);
    vec3 earth = HasStyle() ? _SandColor.rgb * vec3(0.86, 0.8, 0.7) : kSand * 0.8;
    vec3 worn = mix(albedo, earth, 0.55);
    albedo = mix(albedo, worn, slope * (0.7 + Noise(world.xz * 4.0) * 0.3));
    // The kit paints the ground before a door as earth, redder than any turf: trodden bare, with
    // tufts holding on at its edge.
    float trodden = clamp((kit.r - kit.g + 0.04) / 0.15, 0.0, 1.0);
    trodden *= smoothstep(0.15, 0.45, trodden + (Noise(world.xz * 9.0) - 0.5) * 0.5);
    albedo = mix(albedo, mix(albedo, earth * 0.92, 0.8), trodden);
#endif
  } else {
    // Sand and stone share the rock's paint; the kit's colour tells them apart.
#if defined(SHEER_ROCK)
    albedo = Stone(kit, n, face, noise);
#elif !defined(ONLY_TURF)
    float sand = 1.0 - clamp(length(kit - kSand) * 5.0, 0.0, 1.0);
    vec3 sandStyle = Sand(HasStyle() ? kit / kSand * _SandColor.rgb : kit, noise);
    albedo = mix(Stone(kit, n, face, noise), sandStyle, sand);
#endif
  }
#if defined(_NO_SOOT) && !defined(_REFERENCE_ON)
  // No soot lies on the island, so its paint leaves the ground as it is.
  vec2 paint = vec2(0.0);
#else
  vec2 paint = Paint(world);
#endif
  albedo *= 1.0 - paint.x * 0.75;
#if defined(_SNOW_ON) || defined(_REFERENCE_ON)
  // Rough rock holds snow on steeper slopes than turf, so that the tops of crags lie white.
  vec2 lying = grass ? vec2(0.55, 0.85) : vec2(0.4, 0.7);
  albedo = Snow(albedo, n, lying);
#else
  // No snow lies anywhere (the weather's `_SNOW_ON`), which leaves the frost alone to shade.
  albedo = Frost(albedo);
#endif
  // Lips and crags catch a little more light than hollows.
  float open = Openness(world);
  albedo *= 0.88 + open * 0.26;
  vec2 corner = CornerLight(world, n);
  vec3 lit = IslandLight(albedo, n, world, corner);
#if defined(_SNOW_ON) || defined(_REFERENCE_ON)
  lit = SnowInLight(lit, SnowCover(n, lying), n, corner);
#endif
#ifdef _MIRROR_ON
  outColor = MirrorColor(vec4(Haze(lit, world), 1.0));
#else
  outColor = vec4(Haze(Highlight(lit, n), world), 1.0);
#endif
}
#endif

// The ink line: a shell pushed out along the smooth normals, which the merger bakes into the
// tangents, drawn from behind so that only its rim shows round the land.
[pass]
cull front
colorMask none if _MIRROR_ON
colorMask none if _DEPTH_ON
depthWrite off if _DEPTH_ON
property float _ShellOffset = 0.018
property color _InkColor = #3B2E2A

[vertex]
void main() {
  PassLight();
  color = _InkColor;
  uv = inUv0;
  normal = ObjectToWorldVector(inNormal);
  world = ObjectToWorld(inPosition);
  // The merger's smooth normals point into the land.
  gl_Position = ObjectToClip(inPosition - inTangent.xyz * _ShellOffset);
}

[fragment]
void main() {
  outColor = vec4(Haze(_InkColor.rgb, world), 1.0);
}
