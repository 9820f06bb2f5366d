// The light of a level, shared by the island's shaders. Until a level sets the sun, a morning sun
// from the south-east stands in.
uniform vec3 _SunDir;
uniform vec4 _MinAmbientColor;
uniform vec4 _MaxAmbientColor;
uniform vec4 _SideSunColor;
uniform vec4 _CloudCoverage;
uniform float _SnowAmount;

vec3 SunToward() {
  return dot(_SunDir, _SunDir) > 1e-4 ? -normalize(_SunDir) : normalize(vec3(0.5, 0.75, -0.45));
}

// The sun's colour over the day, golden low in the morning, a cold moon at night, and dimmed
// as far as the clouds cover it.
vec3 SunColor() {
  if (dot(_SideSunColor.rgb, _SideSunColor.rgb) < 1e-4) return vec3(1.0, 0.96, 0.88);
  float cloudLight = _CloudCoverage.z > 0.0 ? _CloudCoverage.z : 1.0;
  return _SideSunColor.rgb * cloudLight;
}

// Snow lying on the ground: white on what faces up, as much as the weather has laid.
vec3 Snowed(vec3 albedo, vec3 normal) {
  float lying = clamp(_SnowAmount, 0.0, 1.0) * smoothstep(0.55, 0.85, normal.y);
  return mix(albedo, vec3(0.93, 0.95, 0.98), lying);
}

// Painted light: flat colour, a soft turn towards the sun and a little sky from above. Never black.
vec3 PaintedLight(vec3 albedo, vec3 normal) {
  float sun = dot(normal, SunToward());
  float wrapped = clamp(sun * 0.6 + 0.4, 0.0, 1.0);
  float sky = 0.5 + 0.5 * normal.y;
  vec3 ambient = dot(_MaxAmbientColor.rgb, _MaxAmbientColor.rgb) > 1e-4
                     ? mix(_MinAmbientColor.rgb, _MaxAmbientColor.rgb, sky)
                     : mix(vec3(0.55, 0.58, 0.66), vec3(0.78, 0.8, 0.82), sky);
  return albedo * (ambient * 0.75 + SunColor() * wrapped * 0.5);
}
