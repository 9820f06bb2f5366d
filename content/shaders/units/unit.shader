// A unit's picture, standing upright and turned to the camera. All four vertices sit at the
// unit's origin and uv1 holds each corner's offset; the picture is mirrored when the unit looks
// to the camera's left. The vertex colour carries data rather than a tint: red and green name
// the part cell, blue the damage taken (0 fresh, 1 dead), alpha the grass at the unit's feet.
property texture _MainTex = white
property texture _PartTex = white
property color _SelectionColor = 1 1 1 0
property float _Hover = 0

queue transparent
blend alpha
cull off
depthWrite off

[common]
varying vec2 uv;
varying float damage;
varying float grass;

[vertex]
void main() {
  uv = inUv0;
  damage = inColor.b;
  grass = inColor.a;
  vec3 origin = ObjectToWorld(inPosition);
  vec3 right = normalize(_CameraToWorld[0].xyz);
  float facing = dot(ObjectToWorldVector(vec3(0.0, 0.0, 1.0)), right) < 0.0 ? -1.0 : 1.0;
  gl_Position = WorldToClip(origin + right * (inUv1.x * facing) + vec3(0.0, inUv1.y, 0.0));
}

[fragment]
void main() {
  vec4 texel = texture(_MainTex, uv);
  // Wounds darken toward rust, so a hurt soldier reads at a glance without a bar.
  vec3 hurt = texel.rgb * vec3(0.78, 0.42, 0.36);
  vec3 rgb = mix(texel.rgb, hurt, clamp(damage, 0.0, 1.0) * 0.7);
  // Tall grass hides the feet a little: the lowest texels fade with it.
  float feet = smoothstep(0.0, 0.12, uv.y) * 0.25 + 0.75;
  rgb *= mix(1.0, feet, grass);
  rgb = mix(rgb, _SelectionColor.rgb, _SelectionColor.a * 0.35 + _Hover * 0.1);
  outColor = vec4(rgb, texel.a);
}
