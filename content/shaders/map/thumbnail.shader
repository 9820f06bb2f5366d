// An island's picture on the campaign map. Its vertex colour is no tint but the level node's four
// states: red behind the frontier, green unlocked, blue under the pointer, alpha played. An island
// that the raiders overran turns ashen and dark, a locked one is a little muted, and the pointer
// lifts it. Played or not, it is drawn whole.
property texture _MainTex = white
property color _Color = 1 1 1 1
property color _Ash = #3A3B3E

queue transparent
blend alpha

[common]
varying vec2 uv;
varying vec4 state;

[vertex]
void main() {
  uv = inUv0;
  state = inColor;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  vec4 texel = texture(_MainTex, uv);
  vec3 c = texel.rgb;
  float grey = dot(c, vec3(0.3, 0.59, 0.11));
  float known = max(state.g, state.a);
  c = mix(mix(c, vec3(grey), 0.35) * 0.92, c, known);
  c = mix(c, mix(_Ash.rgb, vec3(grey) * 0.6, 0.5), state.r * 0.75);
  c *= 1.0 + 0.16 * state.b;
  outColor = vec4(c * _Color.rgb, texel.a * _Color.a);
}
