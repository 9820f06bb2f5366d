// The sea round the island: the style's deep colour out at sea, its shallows along the coast (v of
// the first texture coordinates), rings of foam that breathe along the shore, the shade of the
// cliffs over it, and the haze beyond.
property color _DeepColor = #2F5D62
property color _ShallowColor = #7FB5AE
property color _FoamColor = #F1F4EE
property float _Stencil = 0
property float _Static = 0

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
#include "moon.glsl"
uniform vec4 _SeaColor;
uniform vec4 _MirrorColor2;
uniform sampler2D _SeaTex;
uniform float _UnscaledTime;
uniform sampler2D _TopdownTex;
varying vec2 uv;
varying vec3 world;
#ifndef _REFERENCE_ON
flat varying vec3 flatDeep;
flat varying vec3 flatShallow;
// What the foam, the shade's steps and the light share over a draw, worked out once a vertex: the
// breath of the line and each ring's place, width and strength; the way to the sun at each step,
// and to either side of it, and how high the land must stand there to shade; the sky's and the
// sun's light; and where the point reads the sea's light.
flat varying vec4 flatFoam;
flat varying vec3 flatRings[2];
flat varying vec4 flatAcross[2];
flat varying vec4 flatAside[2];
flat varying vec4 flatShadeAt;
flat varying vec3 flatWeights;
flat varying vec3 flatAmbient;
flat varying float flatSunLit;
varying vec2 seaLight;
#endif

// The style's sea ramp runs from the deep to the shallows; its colour of the year would be a
// point part way along it, too pale for the deep.
vec3 Deep() {
  return dot(_SeaColor.rgb, _SeaColor.rgb) > 1e-4 ? texture(_SeaTex, vec2(0.0, 0.5)).rgb
                                                   : _DeepColor.rgb;
}
vec3 Shallow() {
  return dot(_SeaColor.rgb, _SeaColor.rgb) > 1e-4 ? texture(_SeaTex, vec2(0.97, 0.5)).rgb
                                                   : _ShallowColor.rgb;
}

float FoamTime() { return _UnscaledTime + _Time; }

// The age, the distance from the shore, the width and the strength of ring `k`, which leaves the
// shore thin and bright and fades as it spreads.
vec3 Ring(float t, int k) {
  float age = fract(t * 0.09 + float(k) * 0.5);
  float at = 0.08 + age * 0.6;
  float width = 0.03 + 0.03 * age;
  float strength = smoothstep(0.0, 0.12, age) * (1.0 - age) * (1.0 - age);
  return vec3(at, width, strength);
}

// The way toward the sun over the sea, a quarter turn from it, and how steeply its light falls.
vec2 SunAcross() {
  vec3 toward = SunToward();
  return normalize(toward.xz + vec2(1e-4));
}
float SunSlope() {
  vec3 toward = SunToward();
  return max(toward.y, 0.2) / max(length(toward.xz), 0.2);
}

[vertex]
void main() {
  PassLight();
#ifndef _REFERENCE_ON
  flatDeep = Deep();
  flatShallow = Shallow();
  float t = FoamTime();
  float breathe = 0.5 + 0.5 * sin(t * 1.3);
  flatFoam = vec4(0.95 - 0.025 * breathe, t * 0.8, t * 0.6, 0.0);
  for (int k = 0; k < 2; ++k) flatRings[k] = Ring(t, k);
  vec2 across = SunAcross();
  vec2 aside = vec2(-across.y, across.x);
  float slope = SunSlope();
  vec4 steps[4];
  for (int i = 1; i <= 4; ++i) {
    float reach = 0.3 * float(i);
    steps[i - 1] = vec4(across * reach, aside * reach * 0.4);
    flatShadeAt[i - 1] = reach * slope;
  }
  flatAcross[0] = vec4(steps[0].xy, steps[1].xy);
  flatAcross[1] = vec4(steps[2].xy, steps[3].xy);
  flatAside[0] = vec4(steps[0].zw, steps[1].zw);
  flatAside[1] = vec4(steps[2].zw, steps[3].zw);
  flatWeights = SeaLightWeights();
  flatAmbient = mix(AmbientLow(), AmbientHigh(), 0.9);
  flatSunLit = clamp(SunToward().y * 2.0 + 0.3, 0.0, 1.0);
  seaLight = SeaLightAt(ObjectToWorld(inPosition));
#endif
  uv = inUv0;
  world = ObjectToWorld(inPosition);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
// The top of the island's picture from above at a point of the sea, as a world height: the picture
// holds it in alpha over the grid's corners, clear (0) over open water and off the picture. The
// sea's own modules are in the picture too, at the water line. A part of the sea that reads it only within it
// (`_INSIDE_PICTURE`, `CoastalSea`) leaves out the test.
float TopAt(vec2 xz) {
  vec2 at = xz / _AoTexVolume.x + 0.5;
#if !defined(_INSIDE_PICTURE) || defined(_REFERENCE_ON)
  if (any(lessThan(at, vec2(0.0))) || any(greaterThan(at, vec2(1.0)))) return -0.5;
#endif
  return texture(_TopdownTex, at).a * _AoTexVolume.y - 0.5;
}

void main() {
  float coast = clamp(uv.y, 0.0, 1.0);
#ifdef _REFERENCE_ON
  vec3 deep = Deep();
  vec3 shallow = Shallow();
  float t = FoamTime();
  float breathe = 0.5 + 0.5 * sin(t * 1.3);
  vec4 foam = vec4(0.95 - 0.025 * breathe, t * 0.8, t * 0.6, 0.0);
#else
  vec3 deep = flatDeep;
  vec3 shallow = flatShallow;
  vec4 foam = flatFoam;
#endif
  vec3 sea = mix(deep, shallow, smoothstep(0.35, 1.0, coast));
  // A line of foam against the shore, broken by the swell, and rings beyond it that breathe: each
  // leaves the shore thin and bright and fades as it spreads, so that the coast reads as water
  // lapping and not as a glow.
  float broken = 0.75 + 0.25 * sin(world.x * 9.0 + world.z * 7.0 + foam.y);
  float line = smoothstep(foam.x, 0.985, coast) * broken;
  float fromShore = 1.0 - coast;
  float outer = 0.0;
  for (int k = 0; k < 2; ++k) {
#ifdef _REFERENCE_ON
    vec3 ring = Ring(t, k);
#else
    vec3 ring = flatRings[k];
#endif
    float gaps = smoothstep(0.35, 0.75, 0.5 + 0.5 * sin(world.x * 4.3 - world.z * 3.1 + float(k) * 2.0));
    outer += smoothstep(ring.y, 0.0, abs(fromShore - ring.x)) * ring.z * mix(0.55, 1.0, gaps) * 1.4;
  }
  // Light ripples catch the sky over the shallows.
  float ripple = smoothstep(0.92, 1.0, sin(world.x * 5.0 - world.z * 3.0 + foam.z)) * coast * 0.08;
  sea += ripple;
  // The rock shelf beneath the shallows, read from the island's picture: the water pales over it
  // and darkens where the land stands between it and the sun.
  float shelf = 0.0;
  float shade = 0.0;
  // Water that land closes in on all sides is a pond: shallow, so that it lies in the turf instead
  // of opening a hole down to the deep sea.
  float pond = 0.0;
  if (HasVolume(_AoTexVolume)) {
    // Three rings of taps turned against each other, so that the shelf fades out smoothly
    // instead of tracing the modules' square outline.
    for (int i = 0; i < 12; ++i) {
      float ring = float(i / 4);
      float angle = float(i) * 1.5708 + ring * 0.7;
      vec2 tap = vec2(cos(angle), sin(angle)) * (0.3 + ring * 0.35);
      float land = step(-0.05, TopAt(world.xz + tap));
      shelf += land * (1.0 - ring * 0.25);
      pond += land * step(1.0, ring);
    }
    shelf = smoothstep(0.0, 7.5, shelf);
    pond = smoothstep(5.5, 8.0, pond);
    // The land's shade on the water, followed toward the sun: the further the land that casts
    // it, the fainter, and each step is read on either side of the way, so that it lies soft and
    // close under a low sun, and not as a hard copy of the coast's squares offset over the sea.
#ifdef _REFERENCE_ON
    vec2 across = SunAcross();
    vec2 aside = vec2(-across.y, across.x);
    float slope = SunSlope();
#endif
    for (int i = 1; i <= 4; ++i) {
#ifdef _REFERENCE_ON
      float reach = 0.3 * float(i);
      vec2 ahead = across * reach;
      vec2 side = aside * reach * 0.4;
      float rise = reach * slope;
#else
      vec2 ahead = i % 2 == 1 ? flatAcross[(i - 1) / 2].xy : flatAcross[(i - 1) / 2].zw;
      vec2 side = i % 2 == 1 ? flatAside[(i - 1) / 2].xy : flatAside[(i - 1) / 2].zw;
      float rise = flatShadeAt[i - 1];
#endif
      vec2 at = world.xz + ahead;
      float height = 0.5 * (TopAt(at + side) + TopAt(at - side));
      shade = max(shade, smoothstep(-0.05, 0.35, height - rise) * (1.0 - 0.2 * float(i)));
    }
  }
  sea = mix(sea, shallow * 1.06, max(shelf * 0.45, pond * 0.8));
  // The foam over the shelf, so that the shallows do not wash the rings out; a pond has none.
  sea = mix(sea, _FoamColor.rgb, clamp(line + outer * (1.0 - pond), 0.0, 1.0));
  sea *= 1.0 - shade * 0.22;
#ifdef _REFERENCE_ON
  vec2 corner = SeaCornerLight(world);
  vec3 ambient = mix(AmbientLow(), AmbientHigh(), 0.9);
  float sunLit = clamp(SunToward().y * 2.0 + 0.3, 0.0, 1.0);
#else
  vec2 corner = SeaCornerLightAt(seaLight, flatWeights);
  vec3 ambient = flatAmbient;
  float sunLit = flatSunLit;
#endif
  float lit = sunLit * mix(0.45, 1.0, corner.x);
  vec3 color = sea * (ambient * mix(0.6, 1.0, corner.y) * 0.78 + SunColor() * lit * 0.34);
  color += MoonOnWater(world, 0.5 + 0.5 * coast);
  color = mix(color, _MirrorColor2.rgb, LowSkyOnWater() * (1.0 - line));
  outColor = vec4(SeaHaze(color, world), 1.0);
}
