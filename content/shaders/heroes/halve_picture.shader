// Shrinks a hero's soldier picture, drawn at twice its size on a clear ground, to its own size.
// Each pixel is the mean of the four texels under it, their colours weighted by their cover, so
// the outline is smooth and keeps the soldier's colours instead of fading into the dark ground.
property texture _MainTex = clear

[common]
#include "blit.glsl"
uniform vec4 _MainTex_TexelSize;

[fragment]
void main() {
  vec2 d = _MainTex_TexelSize.xy * 0.5;
  vec4 a = texture(_MainTex, uv + vec2(-d.x, -d.y));
  vec4 b = texture(_MainTex, uv + vec2(d.x, -d.y));
  vec4 c = texture(_MainTex, uv + vec2(-d.x, d.y));
  vec4 e = texture(_MainTex, uv + vec2(d.x, d.y));
  float cover = a.a + b.a + c.a + e.a;
  vec3 rgb = a.rgb * a.a + b.rgb * b.a + c.rgb * c.a + e.rgb * e.a;
  outColor = cover > 0.0 ? vec4(rgb / cover, cover * 0.25) : vec4(0.0);
}
