// Water falling down a cliff: pale streaks that run down the ribbon (v of the first texture
// coordinates grows from the spring, 0, past the lip, _Lip, to the foot, 1), thinning at its edges
// (u), with white water where it tips over and where it lands.
property color _WaterColor = #6FA7A8
property color _FoamColor = #F1F4EE
property float _Speed = 0.9
property float _Lip = 0.35

queue transparent
blend alpha
cull off
depthWrite off

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
varying vec2 uv;
varying vec4 color;

[vertex]
void main() {
  PassLight();
  uv = inUv0;
  color = inColor;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
const vec3 kWetBank = vec3(0.3, 0.32, 0.19);

float Streak(float u, float v) {
  float lane = floor(u * 7.0);
  float phase = fract(sin(lane * 12.9898) * 43758.5453);
  return smoothstep(0.55, 0.95, fract(v * 3.0 - _Time * _Speed * (0.8 + phase * 0.5) + phase));
}

void main() {
  float edge = smoothstep(0.0, 0.18, uv.x) * smoothstep(1.0, 0.82, uv.x);
  float streak = Streak(uv.x, uv.y);
  // White water where it tips over and where it lands, and a little where the spring wells up.
  float churn = smoothstep(0.86, 1.0, uv.y) + 0.6 * (1.0 - smoothstep(0.0, 0.05, abs(uv.y - _Lip))) +
                0.3 * (1.0 - smoothstep(0.0, 0.04, uv.y));
  float falling = step(_Lip, uv.y);
  float foam = clamp(churn + streak * mix(0.25, 0.7, falling), 0.0, 1.0);
  vec3 water = _WaterColor.rgb * color.rgb;
  // Over the turf the stream runs in a bed of its own: deeper and darker down its middle, between
  // banks of wet earth, so that it reads as water in the ground and not as a strip laid on it.
  float across = abs(uv.x - 0.5) * 2.0;
  float bank = (1.0 - falling) * smoothstep(0.7, 0.88, across);
  vec3 bed = mix(water * 0.7, water, smoothstep(0.0, 0.7, across));
  water = mix(water, bed, 1.0 - falling);
  water = mix(mix(water, _FoamColor.rgb, foam * (1.0 - bank)), kWetBank, bank);
  float alpha = mix(edge * mix(0.7, 0.95, foam), 0.9 * smoothstep(1.0, 0.9, across), 1.0 - falling);
  outColor = vec4(PaintedLight(water, vec3(0.0, 1.0, 0.0)), alpha);
}
