// The open sea and the haze round the island: the whole sea and a skirt out to the horizon, deep
// water near the island that melts into the haze beyond the ring's outer radius, so that ships come
// out of it. It lies a hair behind the coastal sea, which is drawn over it.
property color _DeepColor = #2F5D62
property float _Static = 0

queue background
depthOffset 1 4

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
#include "moon.glsl"
uniform vec4 _SeaColor;
uniform sampler2D _SeaTex;
uniform vec4 _MirrorColor2;
varying vec3 world;
#ifndef _REFERENCE_ON
// The sums that are the same for every point of a draw, worked out once a vertex: the deep water
// in the sky's light and in the sun's, and the weights of the corners' light; and where each
// point reads the light of the sea's surface, at the nearest texel of the haze's bake.
flat varying vec3 flatDeepInSky;
flat varying vec3 flatDeepInSun;
flat varying vec3 flatWeights;
varying vec2 seaLight;
#endif

// The deep end of the style's sea ramp, as the coastal sea takes it.
vec3 Deep() {
  return dot(_SeaColor.rgb, _SeaColor.rgb) > 1e-4 ? texture(_SeaTex, vec2(0.0, 0.5)).rgb
                                                   : _DeepColor.rgb;
}

[vertex]
void main() {
  PassLight();
  world = ObjectToWorld(inPosition);
#ifndef _REFERENCE_ON
  vec3 deep = Deep();
  flatDeepInSky = deep * mix(AmbientLow(), AmbientHigh(), 0.9) * 0.78;
  flatDeepInSun = deep * SunColor() * (clamp(SunToward().y * 2.0 + 0.3, 0.0, 1.0) * 0.34);
  flatWeights = SeaLightWeights();
  seaLight = HazeLightAt(world);
#endif
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
#ifdef _REFERENCE_ON
  vec3 deep = Deep();
  vec2 corner = SeaCornerLight(world);
  vec3 ambient = mix(AmbientLow(), AmbientHigh(), 0.9);
  float lit = clamp(SunToward().y * 2.0 + 0.3, 0.0, 1.0) * mix(0.45, 1.0, corner.x);
  vec3 sea = deep * (ambient * mix(0.6, 1.0, corner.y) * 0.78 + SunColor() * lit * 0.34);
#else
  vec2 corner = HazeCornerLightAt(seaLight, flatWeights);
  vec3 sea = flatDeepInSky * mix(0.6, 1.0, corner.y) + flatDeepInSun * mix(0.45, 1.0, corner.x);
#endif
  sea += MoonOnWater(world, 0.5);
  sea = mix(sea, _MirrorColor2.rgb, LowSkyOnWater());
  outColor = vec4(SeaHaze(sea, world), 1.0);
}
