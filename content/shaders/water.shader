// The sea round the island: the style's deep colour out at sea, its shallows along the coast (v of
// the first texture coordinates), rings of foam that breathe along the shore, the shade of the
// cliffs over it, and the haze beyond.
property color _DeepColor = #2F5D62
property color _ShallowColor = #7FB5AE
property color _FoamColor = #F1F4EE
property float _Stencil = 0
property float _Static = 0

[common]
#include "island_light.glsl"
uniform vec4 _SeaColor;
uniform sampler2D _SeaTex;
uniform float _UnscaledTime;
varying vec2 uv;
varying vec3 world;

[vertex]
void main() {
  uv = inUv0;
  world = ObjectToWorld(inPosition);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  float coast = clamp(uv.y, 0.0, 1.0);
  bool styled = dot(_SeaColor.rgb, _SeaColor.rgb) > 1e-4;
  vec3 deep = styled ? _SeaColor.rgb : _DeepColor.rgb;
  vec3 shallow = styled ? texture(_SeaTex, vec2(0.97, 0.5)).rgb : _ShallowColor.rgb;
  vec3 sea = mix(deep, shallow, smoothstep(0.15, 1.0, coast));
  // A line of foam against the shore, broken by the swell, and a ring beyond it that breathes.
  float t = _UnscaledTime + _Time;
  float breathe = 0.5 + 0.5 * sin(t * 1.3);
  float broken = 0.75 + 0.25 * sin(world.x * 9.0 + world.z * 7.0 + t * 0.8);
  float line = smoothstep(0.93 - 0.03 * breathe, 0.985, coast) * broken;
  float outer = smoothstep(0.05, 0.0, abs(coast - (0.66 + 0.08 * breathe))) * 0.4 * broken;
  // Light ripples catch the sky over the shallows.
  float ripple = smoothstep(0.92, 1.0, sin(world.x * 5.0 - world.z * 3.0 + t * 0.6)) * coast * 0.08;
  sea += ripple;
  sea = mix(sea, _FoamColor.rgb, clamp(line + outer, 0.0, 1.0));
  vec2 corner = CornerLight(world, vec3(0.0, 1.0, 0.0));
  vec3 ambient = mix(AmbientLow(), AmbientHigh(), 0.9);
  vec3 sun = SunToward();
  float lit = clamp(sun.y * 2.0 + 0.3, 0.0, 1.0) * mix(0.45, 1.0, corner.x);
  vec3 color = sea * (ambient * mix(0.6, 1.0, corner.y) * 0.78 + SunColor() * lit * 0.34);
  outColor = vec4(Haze(color, world), 1.0);
}
