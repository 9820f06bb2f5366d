// A longship's deck: tarred planks along the ship, lit as the houses are. The red of the vertex
// colours is the blood that the dead have left on it, soaked dark into the wood.
property color _PlankColor = #6B5240
property color _SeamColor = #3A2C22
property color _BloodColor = #5E1A16
property float _PlankWidth = 0.06

[common]
#include "island_light.glsl"
varying vec4 color;
varying vec3 normal;
varying vec3 local;

[vertex]
void main() {
  color = inColor;
  normal = ObjectToWorldVector(inNormal);
  local = inPosition;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  // Planks run bow to stern; a thin dark seam between each two.
  float across = local.x / _PlankWidth;
  float seam = smoothstep(0.42, 0.5, abs(fract(across) - 0.5));
  float grain = 0.94 + 0.06 * sin(floor(across) * 12.9898 + local.z * 7.0);
  vec3 wood = mix(_PlankColor.rgb * grain, _SeamColor.rgb, seam);
  // The blood pools: it shows only where enough was painted, with a soft edge.
  float blood = smoothstep(0.15, 0.55, color.r);
  vec3 albedo = mix(wood, _BloodColor.rgb, blood * 0.85);
  outColor = vec4(PaintedLight(albedo, normalize(normal)), 1.0);
}
