// A sprite added onto what lies under it, by its alpha: the polish on a veteran's helmet.
property texture _MainTex = white
property color _Color = 1 1 1 1

queue transparent
blend srcAlpha one
cull off
depthWrite off

[common]
varying vec2 uv;
varying vec4 color;

[vertex]
void main() {
  uv = inUv0;
  color = inColor * _Color;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  vec4 texel = texture(_MainTex, uv) * color;
  // Only the light of the steel shines: its dark ink adds nothing.
  float light = max(texel.r, max(texel.g, texel.b));
  outColor = vec4(texel.rgb * light, texel.a * light);
}
