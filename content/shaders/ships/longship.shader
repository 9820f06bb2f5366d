// A raiders' longship: clinker planks, sail, shields and dragon in the baker's vertex colours, lit
// as the houses are and with the same ink line. The baker paints the tarred keel and the dark of
// the hull in charcoal; that paint takes the level's longship colour, so that a scene can darken
// or warm every raider's ship at once.
[common]
#include "island_light.glsl"
uniform vec4 _LongshipColor;
varying vec4 color;
varying vec3 normal;
varying vec3 world;

[vertex]
void main() {
  color = inColor;
  normal = ObjectToWorldVector(inNormal);
  world = ObjectToWorld(inPosition);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
// The baker's charcoal.
const vec3 kTar = vec3(0.169, 0.176, 0.2);

void main() {
  vec3 n = normalize(normal);
  vec3 paint = color.rgb;
  float tar = 1.0 - smoothstep(0.02, 0.05, length(paint - kTar));
  vec3 hull = dot(_LongshipColor.rgb, _LongshipColor.rgb) > 1e-4 ? _LongshipColor.rgb : kTar;
  paint = mix(paint, hull, tar);
  vec3 lit = PaintedLight(Snow(paint, n), n);
  outColor = vec4(Haze(lit, world), 1.0);
}

[pass]
cull front
property float _ShellOffset = 0.008
property color _InkColor = #23262B

[vertex]
void main() {
  color = _InkColor;
  normal = ObjectToWorldVector(inNormal);
  gl_Position = ObjectToClip(inPosition + inTangent.xyz * _ShellOffset);
}

[fragment]
void main() {
  outColor = vec4(_InkColor.rgb, 1.0);
}
