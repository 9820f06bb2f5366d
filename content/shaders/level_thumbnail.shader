// An island seen from straight above for its node on the campaign map: the painted colours under
// a fixed, soft light from the upper left, the cliffs a shade darker so that the heights read.
property color _Tint = 1 1 1 1

[common]
varying vec4 color;
varying vec3 normal;

[vertex]
void main() {
  color = inColor * _Tint;
  normal = ObjectToWorldVector(inNormal);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  vec3 n = normalize(normal);
  float light = clamp(dot(n, normalize(vec3(-0.45, 1.0, 0.35))) * 0.45 + 0.6, 0.0, 1.0);
#ifdef _CLIFF_ON
  light *= 0.78;
#endif
  outColor = vec4(color.rgb * light, 1.0);
}
