// Draws rain or snow: each quad finds its particle in the two position buffers, blends between the
// older and the newer step, and opens towards the camera, drawn out along its fall for rain. Each
// particle has a size and a strength of its own, and the haze swallows those over the open sea, so
// that the fall reads as depth round the island and not as a sheet of equal dots over the screen.
property texture _MainTex = white
property texture _PosTex0 = black
property texture _PosTex1 = black
property float _Interpolator = 0
property float _Size = 1
property float _Stretch = 0
property color _Color = 1 1 1 0.8
// How far the particles spread in depth: near ones large, soft and bright, far ones small and dim,
// each swaying sideways as it falls.
property float _DepthSpread = 0

queue transparent 10
blend alpha
depthWrite off
cull off

[common]
uniform mat4 _Tex2World;
uniform vec4 _PosTex0_TexelSize;
uniform float _FogMinRad;
uniform float _FogMaxRad;
varying vec2 uv;
varying float fade;
varying float softness;

[vertex]
void main() {
  uv = inUv0;
  vec2 texel = inUv2 + _PosTex0_TexelSize.xy * 0.5;
  vec4 a = textureLod(_PosTex0, texel, 0.0);
  vec4 b = textureLod(_PosTex1, texel, 0.0);
  float t = _Interpolator;
  vec4 older = t < 1.0 ? a : b;
  vec4 newer = t < 1.0 ? b : a;
  t = t < 1.0 ? t : t - 1.0;
  vec3 moved = newer.xyz - older.xyz;
  // A particle that wrapped round the box is drawn where it arrived, not dragged across.
  if (any(greaterThan(abs(moved), vec3(0.5)))) older = newer;
  vec3 p = mix(older.xyz, newer.xyz, clamp(t, 0.0, 1.0));
  vec3 world = (_Tex2World * vec4(p, 1.0)).xyz;
  vec3 right = _CameraToWorld[0].xyz;
  vec3 up = _CameraToWorld[1].xyz;
  vec3 fall = (_Tex2World * vec4(newer.xyz - older.xyz, 0.0)).xyz;
  if (_Stretch > 0.0 && dot(fall, fall) > 1e-6) up = mix(up, normalize(fall), _Stretch);
  // Two draws from the particle's own cell: its size, and how strongly it shows.
  float grain = fract(sin(dot(inUv2, vec2(12.9898, 78.233))) * 43758.5453);
  float strength = fract(grain * 31.7 + 0.37);
  // The same draw as the move shader's, from the particle's cell: how near it seems.
  vec2 cell = floor(texel / _PosTex0_TexelSize.xy);
  float near = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
  near *= near * near;
  float size = mix(mix(0.4, 1.15, grain), mix(0.3, 1.7, near), _DepthSpread);
  float sway = sin(_Time * mix(0.7, 1.3, grain) + strength * 6.2832) * mix(0.04, 0.22, near);
  world += right * sway * _DepthSpread;
  world += (right * inUv1.x + up * inUv1.y) * _Size * size;
  softness = near * _DepthSpread;
  vec3 edge = min(p, 1.0 - p);
  fade = smoothstep(0.0, 0.04, min(edge.x, min(edge.y, edge.z)));
  fade *= mix(mix(0.3, 1.0, strength * strength), mix(0.25, 0.95, near) * mix(0.8, 1.0, strength),
              _DepthSpread);
  float inner = _FogMaxRad > 0.0 ? _FogMinRad : 6.0;
  float outer = _FogMaxRad > 0.0 ? _FogMaxRad : 14.0;
  fade *= 1.0 - smoothstep(inner * 0.8, outer, length(world.xz)) * 0.85;
  gl_Position = newer.a > 0.5 ? WorldToClip(world) : vec4(2.0, 2.0, 2.0, 1.0);
}

[fragment]
void main() {
  vec4 tex = texture(_MainTex, uv) * _Color;
  // A far flake is a small firm fleck; a near one a wide soft blur.
  float a = pow(tex.a, mix(1.6, 0.75, softness)) * mix(1.0, 0.7, softness);
  outColor = vec4(tex.rgb, a * fade);
}
