// The island's wind field, as the wind publishes it: a grid of cells in a flat texture, with the
// ambient-occlusion texture's grid and texture sizes. Outside a level it reads as the world wind.
uniform sampler2D _WindTex;
uniform mat4 _Tex2World;
uniform mat4 _World2Tex;
uniform vec4 _AoTexVolume;
uniform vec4 _AoTexSize;
uniform vec4 _WindDir;
uniform float _WindSpeed;

// In world units a second.
vec3 WindAt(vec3 world) {
  float speed = max(_WindSpeed, 1.0);
  vec3 fallback = dot(_WindDir.xyz, _WindDir.xyz) > 1e-4 ? normalize(_WindDir.xyz) * 0.5 * speed
                                                         : vec3(0.0);
  if (_AoTexVolume.x < 1.0 || _AoTexSize.x < 1.0) return fallback;
  vec3 grid = _AoTexVolume.xyz;
  // The wind's cells sit on whole coordinates from the island's corner, its bottom at y = -0.5.
  vec3 cell = world + vec3((grid.x - 1.0) * 0.5, 0.5, (grid.z - 1.0) * 0.5);
  vec3 c = clamp(floor(cell + 0.5), vec3(0.0), grid - 1.0);
  vec2 texel = vec2(c.x + c.y * grid.x, c.z) + 0.5;
  vec4 encoded = textureLod(_WindTex, texel / _AoTexSize.xy, 0.0);
  if (encoded.a < 0.5) return fallback;
  return (encoded.rgb - 0.5) * 4.0 * speed;
}
