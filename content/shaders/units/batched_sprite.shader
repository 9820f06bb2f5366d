// Shadows, spears and coins of units: a quad whose corners are spread from the origin along the
// object's own right (the normal) and up (the tangent) by uv1. The texture times the vertex
// colour, whose alpha is the grass, which softens a shadow that falls into it. "_GROUND_ON" marks
// what lies flat on the ground under the units: it is drawn before all of them, which keeps every
// such shadow in one draw call rather than one between each two units.
property texture _MainTex = white
property color _Color = 1 1 1 1

queue transparent
queue transparent -3 if _GROUND_ON
blend alpha
cull off
depthWrite off

[common]
varying vec2 uv;
varying vec4 color;

[vertex]
void main() {
  uv = inUv0;
  color = vec4(inColor.rgb, 1.0 - inColor.a * 0.4) * _Color;
  vec3 right = normalize(ObjectToWorldVector(inNormal));
  vec3 up = normalize(ObjectToWorldVector(inTangent.xyz));
  gl_Position = WorldToClip(ObjectToWorld(inPosition) + right * inUv1.x + up * inUv1.y);
}

[fragment]
void main() {
  outColor = texture(_MainTex, uv) * color;
}
