// The dotted trail of a squad's path. Every dot is four vertices at its centre; the first uv set
// holds the corner, which spreads it into a small diamond lying on the ground, and the second the
// path distance left at that dot. Dots the squad has already passed (farther from the end than
// what it still has to walk) shrink away.
property color _Color = 1 1 1 1
property float _Fill = 1
property float _Outline = 1
property float _Shade = 0.3
property float _NavDist = 0
property float _Radius = 0

// On the ground under the units, like the spots it leads to.
queue transparent -1
blend alpha
depthWrite off
depthOffset -2 -8
cull off

[common]
varying vec2 corner;
varying float fade;

[vertex]
void main() {
  corner = inUv0;
  float left = inUv1.x;
  // Ahead of the squad a dot is whole; behind it, it is gone within a tenth of a unit.
  fade = clamp((_NavDist - left) * 10.0 + 1.0, 0.0, 1.0);
  float size = mix(0.045, 0.065, _Radius) * fade;
  vec3 p = inPosition + vec3(inUv0.x, 0.0, inUv0.y) * size;
  gl_Position = WorldToClip(ObjectToWorld(p));
}

[fragment]
void main() {
  if (fade <= 0.0) discard;
  float edge = abs(corner.x) + abs(corner.y);
  // An ink rim round a dot of the hero's colour.
  vec3 ink = vec3(0.137, 0.149, 0.169);
  float rim = smoothstep(0.55, 0.75, edge);
  vec3 rgb = mix(_Color.rgb, ink, rim * (0.4 + _Shade));
  outColor = vec4(rgb, _Fill * fade * _Color.a);
}
