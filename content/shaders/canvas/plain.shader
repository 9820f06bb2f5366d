// What graphics are drawn with unless they name a material: a texture times the vertex colour.
property texture _MainTex = white
property color _Color = 1 1 1 1

queue transparent
blend alpha
blend premultiplied if _PREMULTIPLIED

[common]
varying vec2 uv;
varying vec4 color;

[vertex]
void main() {
  uv = inUv0;
  color = inColor * _Color;
#ifdef _PREMULTIPLIED
  color.rgb *= color.a;
#endif
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  outColor = texture(_MainTex, uv) * color;
}
