// An ornament that UiFlairGraphic plays in and out; uv1 is (progress, fade). Its sprite holds a
// distance field, and the shape swells from its thickest strokes and thins away again.
property texture _MainTex = white

queue transparent
blend alpha

[common]
varying vec2 uv;
varying vec4 color;
varying float cut;

[vertex]
void main() {
  uv = inUv0;
  vec2 state = smoothstep(0.0, 1.0, inUv1);
  color = inColor * vec4(1.0, 1.0, 1.0, 1.0 - state.y);
  cut = mix(1.0, 0.5, state.x * (1.0 - 0.5 * state.y));
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  vec4 texel = texture(_MainTex, uv);
  float shape = clamp((texel.a - cut) / max(fwidth(texel.a), 1e-4) + 0.5, 0.0, 1.0);
  outColor = vec4(texel.rgb, shape) * color;
}
