// Draws the island from above for its picture: the surface normal in rgb, encoded as a colour,
// and the height over the island's corner grid in alpha. Open sea stays at the clear colour.
[common]
#include "island_light.glsl"
varying vec3 normal;
varying vec3 world;

[vertex]
void main() {
  normal = ObjectToWorldVector(inNormal);
  world = ObjectToWorld(inPosition);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  vec3 n = normalize(normal);
  float height = HasVolume(_AoTexVolume) ? clamp((world.y + 0.5) / _AoTexVolume.y, 0.0, 1.0) : 0.5;
  outColor = vec4(n * 0.5 + 0.5, height);
}
