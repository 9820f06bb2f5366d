// The bands of the campaign map: links, arrows and frontier lines. The sprite times the vertex
// colour, faded where the clouds still lie, as much as -uv2.x says.
property texture _MainTex = white
property color _Color = 1 1 1 1

queue transparent
blend alpha
cull off

[common]
uniform sampler2D _FrontierTex;
uniform vec4 _FrontierParams;
varying vec2 uv;
varying vec4 color;
varying vec2 fogUv;
varying float fogged;

[vertex]
void main() {
  uv = inUv0;
  color = inColor * _Color;
  fogUv = clamp(inPosition.xy * _FrontierParams.zw * 0.5 + 0.5, 0.0, 1.0);
  fogged = clamp(-inUv2.x, 0.0, 1.0);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  float cloud = _FrontierParams.z > 0.0 ? texture(_FrontierTex, fogUv).r : 0.0;
  vec4 c = texture(_MainTex, uv) * color;
  c.a *= 1.0 - smoothstep(0.2, 0.8, cloud) * fogged;
  outColor = c;
}
