// The haze at the top and bottom of the campaign map, which swallows the margins; it thickens
// and reddens with the frontier's emphasis. The tangent holds its depth vector: x the haze's reach
// in uv from each edge, y how strongly the emphasis reddens it.
property texture _MainTex = white
property color _Color = #D9E2DF
property color _Ember = #A5402D

queue transparent 10
blend alpha
cull off

[common]
uniform float _FrontierDarken;
varying vec2 uv;
varying vec4 color;
varying vec4 depth;

[vertex]
void main() {
  uv = inUv0;
  color = inColor * _Color;
  depth = inTangent;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  float reach = max(depth.x, 0.001);
  float edge = min(uv.y, 1.0 - uv.y);
  float haze = 1.0 - smoothstep(0.0, reach, edge);
  vec3 c = mix(color.rgb, _Ember.rgb, clamp(_FrontierDarken * depth.y, 0.0, 1.0) * 0.35);
  outColor = vec4(c, haze * color.a * texture(_MainTex, uv).a);
}
