// The fallen: each body is a picture of the unit lying where it fell, drawn flat on the ground from
// the unit's own sheet. Vertex colour: red and green the unit's part cell, blue set where the body
// lies inside a squad's spot (there it fades, so that the living stand out), alpha the unit's.
property texture _MainTex = white
property texture _PartTex = clear
property float _Island = 0

queue transparent
blend alpha
cull off
depthWrite off

[common]
varying vec2 uv;
varying float inSpot;
varying vec4 swatch;

#include "units/hero_colors.glsl"

[vertex]
void main() {
  uv = inUv0;
  inSpot = inColor.b;
  swatch = HeroSwatch(inColor.rg);
  gl_Position = WorldToClip(ObjectToWorld(inPosition));
}

[fragment]
void main() {
  vec4 texel = texture(_MainTex, uv);
  // Dead bodies lie in shade and lose their colour a little; blood has darkened the cloth.
  vec3 cloth = HeroColored(texel.rgb, swatch);
  vec3 rgb = mix(cloth, cloth * vec3(0.62, 0.5, 0.48), 0.55);
  float alpha = texel.a * mix(0.9, 0.35, inSpot) * mix(1.0, 0.85, _Island);
  outColor = vec4(rgb, alpha);
}
