// A texture times the vertex colour, unlit and blended: sprites, particles and lines.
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
  color = inColor * _Color;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  outColor = texture(_MainTex, uv) * color;
}
