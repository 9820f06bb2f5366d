// The wake behind a boat: each pair of vertices is a drop that the boat left, and the shader lays
// it on the water. uv0 is the side (-1 or 1) and the time of the drop, uv1.x the half width, uv2
// the world position on the ground and uv3 the sideways axis, signed by side. A drop spreads and
// fades as it ages.
property color _FoamColor = #F1F4EE
property float _WaterLevel = -0.1
property float _Spread = 0.5
property float _Life = 4

queue transparent 2
blend alpha
depthWrite off
cull off

[common]
varying float fade;
varying float side;

[vertex]
void main() {
  float age = max(_Time - inUv0.y, 0.0);
  float width = inUv1.x * (0.35 + _Spread * sqrt(age));
  vec3 world = vec3(inUv2.x, _WaterLevel + 0.004, inUv2.y) + vec3(inUv3.x, 0.0, inUv3.y) * width;
  fade = inUv1.x > 0.0 ? clamp(1.0 - age / _Life, 0.0, 1.0) : 0.0;
  side = inUv0.x;
  gl_Position = WorldToClip(world);
}

[fragment]
void main() {
  // Foam is thickest along the two edges and thin in the trough between them.
  float edge = abs(side);
  float a = fade * fade * (0.08 + 0.5 * pow(edge, 6.0));
  if (a < 0.01) discard;
  outColor = vec4(_FoamColor.rgb, a);
}
