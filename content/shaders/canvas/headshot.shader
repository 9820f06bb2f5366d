// A head picture on one quad, tinted by the renderer's colour. uv1 is the place in the quad: the
// lowest part fades out, so that a head cut off at the neck sits softly on whatever lies behind.
property texture _MainTex = white

queue transparent
blend alpha

[common]
varying vec2 uv;
varying vec2 place;
varying vec4 color;

[vertex]
void main() {
  uv = inUv0;
  place = inUv1;
  color = inColor;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
const float kFade = 0.12;  // Of the quad's height.

void main() {
  vec4 texel = texture(_MainTex, uv);
  outColor = texel * color * vec4(1.0, 1.0, 1.0, smoothstep(0.0, kFade, place.y));
}
