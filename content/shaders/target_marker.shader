// Ground markers where a squad can go: a thin painted ring well inside the spot's rim round a faint
// wash. Every spot of the island shows one while a squad is selected, so each stays quiet: the
// ring is drawn inset and soft-edged, so that neighbouring rings stand apart instead of running
// together into a net over the island.
// The marker's alpha arrives already multiplied by its fade, flash and hover, and may pass 1, so
// the ring saturates first while the wash still brightens.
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
  float edge = smoothstep(0.64, 0.71, rim) * (1.0 - smoothstep(0.78, 0.85, rim));
  float wash = _Fill * 0.3 * (1.0 - smoothstep(0.7, 0.8, rim));
  float alpha = clamp(_Color.a * mix(wash, 1.5, edge), 0.0, 1.0);
  vec3 colour = mix(_Color.rgb, vec3(1.0), 0.35 * edge);
  outColor = vec4(colour, alpha);
}
