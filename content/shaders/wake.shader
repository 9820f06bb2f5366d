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
varying float drop;
varying float young;

[vertex]
void main() {
  float age = max(_Time - inUv0.y, 0.0);
  float width = inUv1.x * (0.35 + _Spread * sqrt(age));
  vec3 world = vec3(inUv2.x, _WaterLevel + 0.004, inUv2.y) + vec3(inUv3.x, 0.0, inUv3.y) * width;
  fade = inUv1.x > 0.0 ? clamp(1.0 - age / _Life, 0.0, 1.0) : 0.0;
  side = inUv0.x;
  drop = inUv0.y;
  // The newest drop lies under the boat: the foam gathers behind it instead of starting in a point.
  young = smoothstep(0.0, 0.6, age);
  gl_Position = WorldToClip(world);
}

[fragment]
void main() {
  // Foam runs in two lines just inside the edges, soft on both sides of each, with a thin trough
  // between them; the swell breaks the lines along their length, where the water lies still.
  float edge = abs(side);
  float line = smoothstep(1.0, 0.8, edge) * smoothstep(0.35, 0.8, edge);
  float broken = mix(0.35, 1.0, smoothstep(-0.4, 0.5, sin(drop * 6.1 + side * 2.0) * sin(drop * 1.7 + 2.3)));
  float a = fade * fade * young * (0.05 * (1.0 - edge) + 0.5 * line * broken);
  if (a < 0.01) discard;
  outColor = vec4(_FoamColor.rgb, a);
}
