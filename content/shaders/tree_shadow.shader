// Soft shade laid on the ground under trees and rocks: ground quads from the sprite merger, which
// carry the walkable mesh's grass in their alpha.
property texture _MainTex = white
property color _ShadeColor = #1E2A24
property float _Strength = 0.45

queue transparent -20
blend alpha
depthWrite off
cull off

[common]
varying vec2 uv;
varying float grass;

[vertex]
void main() {
  uv = inUv0;
  grass = inColor.a;
  vec3 world = ObjectToWorld(inPosition) + vec3(0.0, 0.006, 0.0);
  gl_Position = WorldToClip(world);
}

[fragment]
void main() {
  float a = texture(_MainTex, uv).a * _Strength * mix(0.75, 1.0, grass);
  outColor = vec4(_ShadeColor.rgb, a);
}
