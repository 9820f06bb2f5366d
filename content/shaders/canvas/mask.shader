// Marks the stencil where a mask's graphic has ink, be that coverage or a distance field.
property texture _MainTex = white

queue transparent

[common]
varying vec2 uv;

[vertex]
void main() {
  uv = inUv0;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  if (texture(_MainTex, uv).a < 0.5) discard;
  outColor = vec4(1.0);
}
