// A nav spot's outline: the move markers and the end of a squad's path. The first uv set runs
// from 1 on the rim through 0.5 on the middle ring to 0 at the centre, so the rim is drawn as a
// ring and the inside as a soft fill. Several markers can lie on one spot, so the fill is faint.
property color _Color = 1 1 1 1
property float _Fill = 1
property float _Outline = 1
property float _Shade = 0

// Under the units, which stand on it: drawn over them it would wash the selected squad out.
queue transparent -2
blend alpha
depthWrite off
depthOffset -2 -8
cull off

[common]
varying float rim;

[vertex]
void main() {
  rim = inUv0.y;
  // Just above the ground, so the marker never fights it.
  gl_Position = WorldToClip(ObjectToWorld(inPosition + inNormal * 0.03));
}

[fragment]
void main() {
  vec3 ink = vec3(0.137, 0.149, 0.169);
  float ring = smoothstep(0.72, 0.86, rim);
  float inner = smoothstep(0.0, 0.7, rim);
  vec3 rgb = mix(_Color.rgb, ink, _Shade * (1.0 - ring));
  float alpha = ring * _Outline + inner * (1.0 - ring) * _Fill * 0.4;
  outColor = vec4(rgb, alpha * _Color.a);
}
