// Moves rain or snow one step: each texel is a particle's place in the wind's unit box. They fall,
// drift with the island's wind and flutter by their noise, and wrap round the box, re-seeded across
// it when they leave through the floor. Alpha says whether the particle shows, by the amount that
// falls, since the draw shader does not know it.
property texture _MainTex = black
property texture _NoiseTex = gray
property float _DeltaTime = 0.1
property float _Amount = 0
property vector _Random = 0 0 0 0
property float _FallSpeed = 6
property float _WindFactor = 1
property float _Flutter = 0.1
// How far the particles spread in depth: a near one (by its cell's draw, the same that the draw
// shader makes) falls faster and drifts further than a far one.
property float _DepthSpread = 0

[common]
#include "blit.glsl"
#include "wind_field.glsl"

[fragment]
void main() {
  vec4 state = texture(_MainTex, uv);
  vec4 noise = texture(_NoiseTex, uv);
  vec3 p = state.rgb;
  bool boxed = abs(determinant(_Tex2World)) > 1e-6;
  vec3 world = boxed ? (_Tex2World * vec4(p, 1.0)).xyz : p;
  vec3 jitter = (noise.rgb - 0.5) * 2.0;
  float wobble = sin(_Random.x * 6.2831 + noise.a * 40.0);
  vec2 cell = floor(uv * vec2(textureSize(_MainTex, 0)));
  float near = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
  float pace = mix(1.0, mix(0.55, 1.7, near * near * near), _DepthSpread);
  vec3 velocity = vec3(0.0, -_FallSpeed * pace, 0.0) + WindAt(world) * _WindFactor * pace +
                  jitter * _Flutter * (0.5 + 0.5 * wobble);
  vec3 step = boxed ? (_World2Tex * vec4(velocity, 0.0)).xyz : velocity * 0.05;
  p += step * _DeltaTime;
  if (p.y < 0.0) p.xz += noise.xy * 0.61 + _Random.yz;
  p = fract(p);
  float shown = noise.a < clamp(_Amount, 0.0, 1.0) ? 1.0 : 0.0;
  outColor = vec4(p, shown);
}
