// Shadows, spears and coins under units: the texture times the vertex colour, whose alpha is
// the grass, which softens a shadow that falls into it.
property texture _MainTex = white
property color _Color = 1 1 1 1

queue transparent
blend alpha
cull off
depthWrite off

[common]
varying vec2 uv;
varying vec4 color;

[vertex]
void main() {
  uv = inUv0;
  color = vec4(inColor.rgb, 1.0 - inColor.a * 0.4) * _Color;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  outColor = texture(_MainTex, uv) * color;
}
