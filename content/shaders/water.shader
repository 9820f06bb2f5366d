// The sea round the island: deep colour out at sea, the shallows along the coast (v of the first
// texture coordinates), and a line of foam where it meets the land.
property color _DeepColor = #2F5D62
property color _ShallowColor = #7FB5AE
property color _FoamColor = #F1F4EE

[common]
#include "island_light.glsl"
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
  vec3 sea = mix(_DeepColor.rgb, _ShallowColor.rgb, smoothstep(0.2, 1.0, coast));
  float foam = smoothstep(0.82, 0.97, coast);
  sea = mix(sea, _FoamColor.rgb, foam * 0.85);
  outColor = vec4(PaintedLight(sea, vec3(0.0, 1.0, 0.0)), 1.0);
}
