// The fire on a burning roof: tongues that grow with the house's fire and lick up and down.
property float _Fire = 0
cull off

[common]
varying vec4 color;

[vertex]
void main() {
  color = inColor;
  float strength = clamp(_Fire, 0.0, 1.5);
  vec3 p = inPosition;
  float lick = 0.8 + 0.2 * sin(_Time * 11.0 + p.x * 40.0 + p.z * 29.0);
  p.y *= strength * lick;
  p.xz *= 0.6 + 0.4 * min(strength, 1.0);
  gl_Position = ObjectToClip(p);
}

[fragment]
void main() {
  outColor = vec4(color.rgb * 1.15, 1.0);
}
