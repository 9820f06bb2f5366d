// The clouds over the unknown part of the map, read from the fog texture. The texture may be
// narrower than the map, so its coordinates are clamped. Soft puffs drift slowly across.
property color _Color = #D9E2DF
property color _Shade = #9FB0AE

queue transparent 20
blend alpha
cull off

[common]
uniform sampler2D _FrontierTex;
uniform vec4 _FrontierParams;
uniform float _CloudOffset;
varying vec2 map;
varying vec4 color;

[vertex]
void main() {
  map = inPosition.xy;
  color = inColor * _Color;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
// Soft, slow swirls: sums of waves at unrelated angles and lengths.
float Puffs(vec2 p) {
  float a = sin(p.x * 0.19 + sin(p.y * 0.23) * 1.7);
  float b = sin(p.y * 0.41 + p.x * 0.07 + sin(p.x * 0.13) * 2.1);
  float c = sin((p.x + p.y) * 0.29 + 1.3);
  return 0.5 + (a * 0.45 + b * 0.35 + c * 0.2) * 0.5;
}

void main() {
  vec2 fogUv = clamp(map * _FrontierParams.zw * 0.5 + 0.5, 0.0, 1.0);
  float cloud = texture(_FrontierTex, fogUv).r;
  vec2 drift = vec2(_Time * 0.6 + _CloudOffset * 0.01, _Time * 0.15);
  float puffs = Puffs(map + drift) * 0.6 + Puffs(map * 1.9 - drift) * 0.4;
  float cover = smoothstep(0.2, 0.7, cloud + (puffs - 0.5) * 0.35);
  vec3 c = mix(_Shade.rgb, color.rgb, smoothstep(0.25, 0.85, puffs));
  outColor = vec4(c, cover * color.a);
}
