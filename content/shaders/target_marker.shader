// Ground markers where a squad can go: a painted ring at the spot's rim over a faint wash. The
// marker's alpha arrives already multiplied by its fade, flash and hover, and may pass 1, so the
// ring saturates first while the wash still brightens.
property color _Color = 1 1 1 0.1
property float _Fill = 0.35

queue transparent -5
blend alpha
depthWrite off
cull off

[common]
varying float rim;

[vertex]
void main() {
  rim = inUv0.y;
  // A hair above the ground, clear of the spot's own tint.
  gl_Position = ObjectToClip(inPosition + inNormal * 0.05);
}

[fragment]
void main() {
  float edge = smoothstep(0.72, 0.97, rim);
  float wash = _Fill * (0.35 + 0.65 * rim);
  float alpha = clamp(_Color.a * mix(wash, 2.6, edge), 0.0, 1.0);
  vec3 colour = mix(_Color.rgb, vec3(1.0), 0.35 * edge);
  outColor = vec4(colour, alpha);
}
