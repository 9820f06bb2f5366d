// The light of a level, shared by the island's shaders: the sun and sky of the hour, the light that
// the island's corners let through, its haze, its paint and its snow. Until a level sets its light,
// a summer morning stands in, and until an island is entered, every corner counts as open.
uniform vec4 _SunDir;  // towards the sun: up at noon, +x in the morning
uniform vec4 _SideSunColor;
uniform vec4 _UpSunColor;
uniform vec4 _MinAmbientColor;
uniform vec4 _MaxAmbientColor;
uniform vec4 _FogColor;
uniform float _FogMinRad;
uniform float _FogMaxRad;
uniform vec4 _CloudCoverage;
uniform float _SnowAmount;
uniform float _Frost;
uniform vec4 _SnowColor;

uniform sampler2D _AoTex;
uniform vec4 _AoTexVolume;
uniform sampler2D _NormalTex;
uniform vec4 _NormalTexVolume;
uniform sampler2D _OpenTex;
uniform mat4 _World2Voxel;
uniform sampler2D _PaintTex;
uniform vec4 _PaintTexVolume;
uniform vec4 _PaintTexOffset;

// The hour's light is the same for every point that a draw shades. A shader that defines
// LIGHT_FROM_VERTEX before it takes this file in, and calls PassLight() in each of its vertex
// stages, has it worked out for each vertex and handed on unchanged, where otherwise each pixel
// works it all out again: the software driver cannot tell that it never changes. The plain way
// keeps the sums in the pixel.
#if defined(LIGHT_FROM_VERTEX) && !defined(_REFERENCE_ON)
#define LIGHT_IS_FLAT
flat varying vec3 flatSunToward;
flat varying vec3 flatSunLighting;
flat varying vec3 flatLightToward;
flat varying vec3 flatSunColor;
flat varying vec3 flatAmbientLow;
flat varying vec3 flatAmbientHigh;
flat varying vec4 flatHaze;  // the haze's colour, and how saturated the grade leaves colours
flat varying float flatLowSky;
flat varying vec2 flatHazeRadii;
flat varying vec3 flatCornerWeights;
flat varying vec4 flatFrost;
flat varying float flatSunAbove;
#endif
#if defined(LIGHT_IS_FLAT) && defined(FRAGMENT)
#define LIGHT_FROM_FLAT
#endif

bool HasLight() { return dot(_UpSunColor.rgb, _UpSunColor.rgb) > 1e-6; }

#ifdef LIGHT_FROM_FLAT
vec3 SunToward() { return flatSunToward; }
vec3 SunLighting() { return flatSunLighting; }
vec3 LightToward() { return flatLightToward; }
vec3 SunColor() { return flatSunColor; }
vec3 AmbientLow() { return flatAmbientLow; }
vec3 AmbientHigh() { return flatAmbientHigh; }
vec3 HazeColor() { return flatHaze.rgb; }
float GradeSaturation() { return flatHaze.a; }
float LowSkyOnWater() { return flatLowSky; }
vec2 HazeRadii() { return flatHazeRadii; }
#else
vec3 SunToward() {
  return dot(_SunDir.xyz, _SunDir.xyz) > 1e-4 ? normalize(_SunDir.xyz)
                                               : normalize(vec3(0.62, 0.72, 0.3));
}

// The sun as it lights the island: near the horizon it is lifted a little, so that a low dawn sun
// gilds the tops and the faces turned to it instead of only grazing them.
vec3 SunLighting() {
  vec3 sun = SunToward();
  float low = 1.0 - smoothstep(0.0, 0.4, sun.y);
  return sun.y < -0.05 ? sun : normalize(sun + vec3(0.0, 0.45, 0.0) * low);
}

// Where the light comes from: the sun, or below the horizon a cold moon that stands opposite, so
// that night keeps the island's shape.
vec3 LightToward() {
  vec3 sun = SunLighting();
  return sun.y < -0.05 ? normalize(vec3(-sun.x, -sun.y, 0.35)) : sun;
}

vec3 SunColor() {
  vec3 up = HasLight() ? _UpSunColor.rgb : vec3(1.0, 0.95, 0.86);
  vec3 side = HasLight() ? _SideSunColor.rgb : vec3(1.0, 0.86, 0.7);
  float light = _CloudCoverage.z > 0.0 ? _CloudCoverage.z : 1.0;
  return mix(side, up, clamp(SunToward().y * 1.4, 0.0, 1.0)) * light;
}

// Under a full cloud the sky's light is duller and colder, so that rain reads as a grey day.
vec3 Overcast() { return mix(vec3(1.0), vec3(0.8, 0.83, 0.88), clamp(_CloudCoverage.x, 0.0, 1.0)); }
vec3 AmbientLow() { return (HasLight() ? _MinAmbientColor.rgb : vec3(0.46, 0.48, 0.56)) * Overcast(); }
vec3 AmbientHigh() { return (HasLight() ? _MaxAmbientColor.rgb : vec3(0.8, 0.84, 0.88)) * Overcast(); }
vec3 HazeColor() {
  return dot(_FogColor.rgb, _FogColor.rgb) > 1e-4 ? _FogColor.rgb : vec3(0.851, 0.886, 0.875);
}
float GradeSaturation() { return _CloudCoverage.y > 0.0 ? _CloudCoverage.y : 1.0; }

// How much a low sun's sky colours the sea, which mirrors it: most at dawn and dusk, none by day
// or at night.
float LowSkyOnWater() {
  float y = SunToward().y;
  return 0.2 * smoothstep(-0.12, 0.04, y) * (1.0 - smoothstep(0.15, 0.5, y));
}

// Where the haze begins and where it is whole, from the island's centre.
vec2 HazeRadii() {
  float inner = _FogMaxRad > 0.0 ? _FogMinRad : 6.0;
  float outer = _FogMaxRad > 0.0 ? _FogMaxRad : 14.0;
  return vec2(inner, outer * 1.6);
}
#endif

// How much the corners' light from +x, from above and from -x each counts towards the sun's share.
vec3 SunQuarters() {
  vec3 sun = SunToward();
  return vec3(max(sun.x, 0.0), max(sun.y, 0.0), max(-sun.x, 0.0)) + 1e-3;
}

// Those weights over their sum and over what a fully open corner lets through of each: the same
// for every point of a draw, so a shader that lights from its vertices hands them on.
vec3 CornerWeights() {
#ifdef LIGHT_FROM_FLAT
  return flatCornerWeights;
#else
  vec3 weights = SunQuarters();
  return weights / ((weights.x + weights.y + weights.z) * vec3(0.0649, 0.0608, 0.0649));
#endif
}

// Found further down, and handed on from the vertices with the rest of the hour's light.
vec4 FrostTint();
float SunAbove();

#if defined(LIGHT_IS_FLAT) && defined(VERTEX)
void PassLight() {
  flatSunToward = SunToward();
  flatSunLighting = SunLighting();
  flatLightToward = LightToward();
  flatSunColor = SunColor();
  flatAmbientLow = AmbientLow();
  flatAmbientHigh = AmbientHigh();
  flatHaze = vec4(HazeColor(), GradeSaturation());
  flatLowSky = LowSkyOnWater();
  flatHazeRadii = HazeRadii();
  flatCornerWeights = CornerWeights();
  flatFrost = FrostTint();
  flatSunAbove = SunAbove();
}
#elif defined(VERTEX)
void PassLight() {}
#endif

// How far the houses' hearths show: nothing by day, lit as the sun goes down, full at night.
float HearthGlow() { return smoothstep(0.1, -0.14, SunToward().y); }
vec3 HearthColor() { return vec3(1.0, 0.71, 0.36); }

#ifdef _REFERENCE_ON
vec4 VolumeCell(sampler2D tex, vec3 volume, ivec3 cell) {
  ivec3 c = clamp(cell, ivec3(0), ivec3(volume) - 1);
  return texelFetch(tex, ivec2(c.x + c.y * int(volume.x), c.z), 0);
}
#endif

// A grid of cells kept flat: cell (x, y, z) is the texel (x + y * X, z). The device blends
// between the texels of one layer, along x and z; the blend between two layers is made here. A
// point is first held inside the grid, so that a read at a layer's edge never takes in the texels
// of the layer beside it: outside the grid the nearest cells hold.
vec4 VolumeLinear(sampler2D tex, vec3 volume, vec3 at) {
#ifdef _REFERENCE_ON
  // The picture that the quick read is held to: the eight cells round the point, blended here.
  vec3 base = floor(at);
  vec3 f = at - base;
  ivec3 b = ivec3(base);
  vec4 x00 = mix(VolumeCell(tex, volume, b), VolumeCell(tex, volume, b + ivec3(1, 0, 0)), f.x);
  vec4 x10 = mix(VolumeCell(tex, volume, b + ivec3(0, 1, 0)),
                 VolumeCell(tex, volume, b + ivec3(1, 1, 0)), f.x);
  vec4 x01 = mix(VolumeCell(tex, volume, b + ivec3(0, 0, 1)),
                 VolumeCell(tex, volume, b + ivec3(1, 0, 1)), f.x);
  vec4 x11 = mix(VolumeCell(tex, volume, b + ivec3(0, 1, 1)),
                 VolumeCell(tex, volume, b + ivec3(1, 1, 1)), f.x);
  return mix(mix(x00, x10, f.y), mix(x01, x11, f.y), f.z);
#else
  vec3 held = clamp(at, vec3(0.0), volume - 1.0);
  float layer = floor(held.y);
  float next = min(layer + 1.0, volume.y - 1.0);
  vec2 texel = 1.0 / vec2(textureSize(tex, 0));
  vec2 below = (vec2(held.x + layer * volume.x, held.z) + 0.5) * texel;
  vec2 above = vec2(below.x + (next - layer) * volume.x * texel.x, below.y);
  return mix(textureLod(tex, below, 0.0), textureLod(tex, above, 0.0), held.y - layer);
#endif
}

bool HasVolume(vec4 volume) { return volume.x > 0.5; }

// The corners' light from the light that reaches a point from +x, above and -x, each as a share
// of what a fully open corner lets through, and how open the sky above it is.
vec2 CornerShares(vec3 lit, float sky) {
  vec3 weights = SunQuarters();
  float sunShare = clamp(dot(lit, weights) / (weights.x + weights.y + weights.z), 0.0, 1.0);
  return vec2(sunShare, clamp(sky * 2.0, 0.0, 1.0));
}

// The corners' light as it is kept, made linear: raised to the power of 2.2. The device works a
// power out from a logarithm and an exponential in each channel; the quick way takes a polynomial,
// which keeps to it within a hundred-thousandth above 0.1 and within 3 below, where a corner is
// in full shade.
vec3 CornerGamma(vec3 kept) {
#ifdef _REFERENCE_ON
  return pow(kept, vec3(2.2));
#else
  vec3 x = kept;
  return (((((((-0.270926645 * x + 1.26983005) * x - 2.53244816) * x + 2.83509821) * x -
              2.0270876) * x + 1.15001649) * x + 0.580324722) * x - 0.00483331283) * x +
         2.44738386e-05;
#endif
}

// The corners' light near a surface point: x the sun's share that reaches it from its quarter of
// the sky, y the sky's share. The point is lifted off the surface so that it reads the open
// corners in front of it rather than the solid ones behind.
vec2 CornerLight(vec3 world, vec3 normal) {
  if (!HasVolume(_AoTexVolume)) return vec2(1.0);
  vec3 v = (_World2Voxel * vec4(world + normal * 0.42, 1.0)).xyz;
  vec4 ao = VolumeLinear(_AoTex, _AoTexVolume.xyz, v - 0.5);
  // Gamma-encoded light from +x, above and -x; a fully open corner holds about 0.065 of each.
#ifdef _REFERENCE_ON
  return CornerShares(CornerGamma(ao.rgb) / vec3(0.0649, 0.0608, 0.0649), ao.a);
#else
  // The sun's share in one sum, with the weights that the vertices hand on.
  float sunShare = clamp(dot(CornerGamma(ao.rgb), CornerWeights()), 0.0, 1.0);
  return vec2(sunShare, clamp(ao.a * 2.0, 0.0, 1.0));
#endif
}

// The corners' light on the sea's surface, which lies flat at the water's level: what
// CornerLight(world, up) gives there. The quick way reads it in one look from the light that the
// island bakes for the surface, already blended between the grid's layers and made linear, a few
// texels to a cell; its texels are held at the grid's edge as the grid's are.
uniform sampler2D _SeaLightTex;
uniform vec4 _SeaLightSize;  // texels a cell, the texture's width and height, the light's scale

// Where a point of the sea's surface reads a bake of its light of `size` (as _SeaLightSize); a
// shader may work it out for each vertex and pass it on, as it is straight in the world's
// coordinates.
vec2 SurfaceLightAt(vec3 world, vec4 size) {
  vec2 at = (_World2Voxel * vec4(world + vec3(0.0, 0.42, 0.0), 1.0)).xz - 0.5;
  return (at * size.x + 0.5) / size.yz;
}
vec2 SeaLightAt(vec3 world) { return SurfaceLightAt(world, _SeaLightSize); }

// The weights that CornerShares gives the sea's light of +x, above and -x, over their sum and in
// the scale that the sea's light is kept in; the same for every point of a draw.
vec3 SeaLightWeights() {
  vec3 weights = SunQuarters();
  return weights * (_SeaLightSize.w / (weights.x + weights.y + weights.z));
}

// The corners' light from what the sea's light holds at a point, as CornerShares gives it.
vec2 SeaShares(vec4 light, vec3 weights) {
  return vec2(clamp(dot(light.rgb, weights), 0.0, 1.0), clamp(light.a * 2.0, 0.0, 1.0));
}

// The corners' light on the sea's surface where it reads the sea's light at `at`, with the weights
// of SeaLightWeights(): a shader may hand both on from its vertices.
vec2 SeaCornerLightAt(vec2 at, vec3 weights) {
  if (!HasVolume(_AoTexVolume)) return vec2(1.0);
  return SeaShares(textureLod(_SeaLightTex, at, 0.0), weights);
}

// The haze over the open sea reads the same light at the nearest texel of a finer bake, which
// the software driver reads far quicker than it blends four.
uniform sampler2D _HazeLightTex;
uniform vec4 _HazeLightSize;  // as _SeaLightSize

vec2 HazeLightAt(vec3 world) { return SurfaceLightAt(world, _HazeLightSize); }

vec2 HazeCornerLightAt(vec2 at, vec3 weights) {
  if (!HasVolume(_AoTexVolume)) return vec2(1.0);
  return SeaShares(textureLod(_HazeLightTex, at, 0.0), weights);
}

vec2 SeaCornerLight(vec3 world) {
#ifdef _REFERENCE_ON
  return CornerLight(world, vec3(0.0, 1.0, 0.0));
#else
  return SeaCornerLightAt(SeaLightAt(world), SeaLightWeights());
#endif
}

// How open the voxel round a point is: low in hollows, high on lips and crags. The quick way reads
// it from `_OpenTex`, which holds the openness of four cells in each texel, those at x and x + 1
// by y and y + 1 of the normals' grid: the texels of layer z and z + 1 give the eight cells round
// the point, blended here, where the normals' texture takes eight reads.
float Openness(vec3 world) {
  if (!HasVolume(_NormalTexVolume)) return 0.5;
  vec3 v = (_World2Voxel * vec4(world, 1.0)).xyz;
#ifdef _REFERENCE_ON
  return VolumeLinear(_NormalTex, _NormalTexVolume.xyz, v - 1.0).a;
#else
  vec3 volume = _NormalTexVolume.xyz;
  vec3 held = clamp(v - 1.0, vec3(0.0), volume - 1.0);
  vec3 base = floor(held);
  vec3 f = held - base;
  ivec3 b = ivec3(base);
  int column = b.x + b.y * int(volume.x);
  vec4 near = texelFetch(_OpenTex, ivec2(column, b.z), 0);
  vec4 far = texelFetch(_OpenTex, ivec2(column, min(b.z + 1, int(volume.z) - 1)), 0);
  vec4 layer = mix(near, far, f.z);
  vec2 along = mix(layer.xz, layer.yw, f.x);
  return mix(along.x, along.y, f.y);
#endif
}

// The paint of the campaign at a point: soot in x, the island's own mark in y.
vec2 Paint(vec3 world) {
  if (!HasVolume(_PaintTexVolume)) return vec2(0.0);
  vec4 paint = VolumeLinear(_PaintTex, _PaintTexVolume.xyz, world + _PaintTexOffset.xyz - 0.5);
  return paint.gb;
}

// How much of the sun's light the faces take by its height, or at night the moon's: the same for
// every point of a draw.
float SunAbove() {
#ifdef LIGHT_FROM_FLAT
  return flatSunAbove;
#else
  vec3 sun = SunLighting();
  return sun.y < -0.05 ? 0.7 : clamp(sun.y * 2.5 + 0.45, 0.0, 1.0);
#endif
}

// Painted light: broad matt colour, a soft turn towards the sun where the corners let it through,
// sky from above where they are open. Never black.
// `corner` is CornerLight(world, normal).
vec3 IslandLight(vec3 albedo, vec3 normal, vec3 world, vec2 corner) {
  vec3 toward = LightToward();
  float facing = dot(normal, toward);
  float wrapped = clamp(facing * 0.75 + 0.25, 0.0, 1.0);
  float above = SunAbove();
  // The corners' light is stretched, so a corner under a cliff reads as shade at a glance.
  float shade = mix(0.15, 1.0, smoothstep(0.3, 0.9, corner.x));
  float sky = mix(0.32, 1.08, smoothstep(0.35, 0.97, corner.y));
  float skyFacing = 0.62 + 0.38 * normal.y;
  vec3 ambient = mix(AmbientLow(), AmbientHigh(), skyFacing);
  // Lower ground lies a little deeper in the morning air.
  float depth = clamp(0.9 + world.y * 0.035, 0.85, 1.05);
  return albedo * depth * (ambient * sky * 0.78 + SunColor() * wrapped * shade * above * 0.55);
}

// The plain painted light of things that stand on the island without a place in its volumes, such
// as tufts, trees, smoke and falling water: a soft turn towards the sun and a little sky from above.
vec3 PaintedLight(vec3 albedo, vec3 normal) {
  float wrapped = clamp(dot(normal, LightToward()) * 0.6 + 0.4, 0.0, 1.0);
  vec3 ambient = mix(AmbientLow(), AmbientHigh(), 0.5 + 0.5 * normal.y);
  return albedo * (ambient * 0.75 + SunColor() * wrapped * 0.5);
}

// The colour of the hour and the weather: fuller on a clear day, greyer under cloud and at night.
vec3 Grade(vec3 color) {
  float saturation = GradeSaturation();
  float grey = dot(color, vec3(0.3, 0.59, 0.11));
  return max(mix(vec3(grey), color, saturation), vec3(0.0));
}

// Haze from the ring's inner radius to its outer one, and beyond, over the graded colour.
vec3 Haze(vec3 color, vec3 world) {
  color = Grade(color);
  vec2 radii = HazeRadii();
  float haze = smoothstep(radii.x, radii.y, length(world.xz));
  return mix(color, HazeColor(), haze * 0.92);
}

// The open water keeps its deep colour round the island: the haze takes the sea only further out
// than it takes the land, so that the island stands in deep water and the horizon still goes.
const float kSeaHazeReach = 0.7;

vec3 SeaHaze(vec3 color, vec3 world) { return Haze(color, world * kSeaHazeReach); }

// Snow settles on what faces up, from the slope whose normal rises `lying.x` to a full cover at
// `lying.y`, and frost rims the rest.
float SnowCover(vec3 normal, vec2 lying) {
  return smoothstep(lying.x, lying.y, normal.y) * clamp(_SnowAmount, 0.0, 1.0);
}

vec3 SnowColor() {
  return dot(_SnowColor.rgb, _SnowColor.rgb) > 1e-4 ? _SnowColor.rgb : vec3(0.93, 0.95, 0.97);
}

// The colour that frost pales things towards, and how far: the same for every point of a draw.
vec4 FrostTint() {
#ifdef LIGHT_FROM_FLAT
  return flatFrost;
#else
  return vec4(SnowColor(), clamp(_Frost, 0.0, 1.0) * 0.25);
#endif
}

// Frost pales whatever the snow leaves bare.
vec3 Frost(vec3 color) {
  vec4 frost = FrostTint();
  return mix(color, frost.rgb, frost.a);
}

vec3 Snow(vec3 color, vec3 normal, vec2 lying) {
  return Frost(mix(color, SnowColor(), SnowCover(normal, lying)));
}

vec3 Snow(vec3 color, vec3 normal) { return Snow(color, normal, vec2(0.55, 0.85)); }

// Lying snow throws back more of the light than the ground it covers: white with a touch of blue
// where the sun reaches it, and a cool grey-blue in the shade and under the moon. `corner` is the
// point's CornerLight.
vec3 SnowInLight(vec3 lit, float cover, vec3 normal, vec2 corner) {
  if (cover <= 0.0) return lit;
  vec3 sun = SunLighting();
  float above = sun.y < -0.05 ? 0.0 : clamp(sun.y * 2.5 + 0.45, 0.0, 1.0);
  float sunlit = smoothstep(0.3, 0.9, corner.x) *
                 clamp(dot(normal, LightToward()) * 0.75 + 0.25, 0.0, 1.0) * above;
  vec3 gain = mix(vec3(0.95, 1.0, 1.1), vec3(1.32, 1.36, 1.42), sunlit);
  return mix(lit, min(lit * gain, vec3(0.97, 0.98, 1.0)), cover);
}
