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
  // Each tongue licks in its own time, and the tips sway more than the feet.
  float lick = 0.75 + 0.25 * sin(_Time * 11.0 + p.x * 40.0 + p.z * 29.0);
  float sway = sin(_Time * 7.0 + p.z * 31.0) * 0.03 * max(p.y, 0.0) * 4.0;
  // A first torch already shows as fire on the roof; a house about to fall blazes.
  p.y *= (0.7 + 1.0 * strength) * lick;
  p.xz *= 0.9 + 0.45 * min(strength, 1.0);
  p.x += sway;
  gl_Position = ObjectToClip(p);
}

[fragment]
void main() {
  outColor = vec4(color.rgb * 1.15, 1.0);
}
