// The haze on the raiders' side of the campaign map, out of which their frontier comes: thick at
// the graphic's outer edge (uv.x 0) and gone at its inner one. It reddens while the frontier
// moves. The tangent holds its depth vector: x the haze's reach in uv from the outer edge, y how
// strongly the frontier's move reddens it.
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
  float haze = 1.0 - smoothstep(0.0, reach, uv.x);
  vec3 c = mix(color.rgb, _Ember.rgb, clamp(_FrontierDarken * depth.y, 0.0, 1.0) * 0.35);
  outColor = vec4(c, haze * color.a * texture(_MainTex, uv).a);
}
