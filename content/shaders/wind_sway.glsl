// The island's wind as the vegetation feels it: a slow lean down the wind and a quicker flutter,
// both stronger in a gale and out of step from plant to plant.
uniform vec4 _WindDir;
uniform float _WindSpeed;
uniform float _SqrtWindTime;
uniform float _WindTime;

vec3 WindSway(vec3 pivot, float height) {
  vec3 dir = dot(_WindDir.xyz, _WindDir.xyz) > 1e-4 ? normalize(_WindDir.xyz) : vec3(0.0, 0.0, 1.0);
  float speed = max(_WindSpeed, 1.0);
  float phase = dot(pivot.xz, vec2(1.7, 2.3));
  float lean = (0.35 + 0.65 * sin(_SqrtWindTime * 0.9 + phase)) * 0.03 * speed;
  float flutter = sin(_WindTime * 3.1 + phase * 3.0) * 0.012 * speed;
  return (dir * (lean + flutter)) * height * height;
}
