// The moon on the sea at night, for the shaders of the water; it needs the level's light.
// `_MOON_ON` is on while the sun is down far enough for it to show.

// Smooth value noise in [0, 1].
float SoftNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  vec4 h = fract(sin(vec4(dot(i, vec2(127.1, 311.7)), dot(i + vec2(1, 0), vec2(127.1, 311.7)),
                          dot(i + vec2(0, 1), vec2(127.1, 311.7)),
                          dot(i + vec2(1, 1), vec2(127.1, 311.7)))) *
                 43758.5453);
  return mix(mix(h.x, h.y, f.x), mix(h.z, h.w, f.x), f.y);
}

// Under the moon the sea keeps a cold sheen and a scatter of glints on the swell, so that the
// coast still stands out of it at night; `glints` says how many the water shows.
vec3 MoonOnWater(vec3 world, float glints) {
#if defined(_MOON_ON) || defined(_REFERENCE_ON)
  float night = smoothstep(-0.08, -0.45, SunToward().y);
  if (night <= 0.0) return vec3(0.0);
  // Two drifts of fine ripples crossing each other: a glint shows only where both crest, so the
  // glints stay small sparks on the swell and never gather into pale patches across the sea.
  float a = SoftNoise(world.xz * 7.0 + vec2(_Time * 0.3, _Time * 0.12));
  float b = SoftNoise(world.xz * 9.0 - vec2(_Time * 0.17, _Time * 0.27) + 17.0);
  float glint = smoothstep(0.5, 0.95, a * b) * glints;
  return SunColor() * night * (0.1 + glint * 0.4);
#else
  // The sun is up, and the moon shows nothing: the time of day leaves this out, which spares the
  // software driver working through it all for nothing.
  return vec3(0.0);
#endif
}
