// A hero's banner cloth. The mesh's own positions mean nothing: each vertex's world position
// travels in its second and third texture coordinates (x, y in uv1; z in uv2.x). The vertex
// colour is the hero's. The mirrored copy draws the far side, with the picture turned round so
// that its emblem reads the right way from behind, a shade darker and with the hero's colour
// showing through the cloth, so that the colour reads from either side.
property texture _MainTex = white
property vector _FlagRect = 0 0 1 1

queue transparent
blend alpha
cull back
cull front if _MIRROR_ON
depthWrite off

[common]
varying vec2 uv;
varying vec4 color;

[vertex]
void main() {
  uv = inUv0;
  color = inColor;
#ifdef _MIRROR_ON
  uv.x = 2.0 * _FlagRect.x + _FlagRect.z - uv.x;
#endif
  gl_Position = WorldToClip(vec3(inUv1.x, inUv1.y, inUv2.x));
}

[fragment]
void main() {
  vec4 texel = texture(_MainTex, uv);
#ifdef _MIRROR_ON
  texel.rgb = mix(texel.rgb, color.rgb, 0.3) * 0.82;
#endif
  texel.a *= color.a;
  outColor = texel;
}
