// A unit's picture, standing upright and turned to the camera. All four vertices sit at the
// unit's origin and uv1 holds each corner's offset, of a quad cut to the picture's ink, and uv2
// the same corner of the picture's whole rectangle; the picture is mirrored when the unit looks
// to the camera's left. The vertex colour carries data rather than a tint: red and green name
// the part cell, blue the damage taken (0 fresh, 1 dead), alpha the grass at the unit's feet.
// Without "_GAME_ON" (a unit baked into a hero's picture) the mesh is an ordinary sprite mesh
// placed by its matrix, and `_UV` is added to its white vertex colour to give the same data.
property texture _MainTex = white
property texture _PartTex = clear
property vector _UV = 0 0 0 0
property vector _PartTex_TexelSize = 0 0 0 0
property vector _MainTex_TexelSize = 0 0 0 0
property color _SelectionColor = 1 1 1 0
property float _Hover = 0
// Present so that the sprite batcher adds the sea's reflection as a second pass.
property float _Mirror = 0

queue transparent
queue transparent -30 if _MIRROR_ON
blend alpha
cull off
depthWrite off

[common]
varying vec2 uv;
varying float damage;
varying float grass;
varying vec4 swatch;
varying vec2 local;

#include "units/hero_colors.glsl"
#include "mirror.glsl"

[vertex]
void main() {
  uv = inUv0;
#ifdef _GAME_ON
  vec4 data = inColor;
  vec3 origin = ObjectToWorld(inPosition);
  vec3 right = normalize(_CameraToWorld[0].xyz);
  float facing = dot(ObjectToWorldVector(vec3(0.0, 0.0, 1.0)), right) < 0.0 ? -1.0 : 1.0;
  vec3 corner = origin + right * (inUv1.x * facing) + vec3(0.0, inUv1.y, 0.0);
#ifdef _MIRROR_ON
  gl_Position = MirrorToClip(corner);
#else
  gl_Position = WorldToClip(corner);
#endif
#else
#ifdef _MIRROR_ON
  mirrorHeight = -1.0;
#endif
  vec4 data = clamp(inColor + _UV, 0.0, 1.0);
  gl_Position = ObjectToClip(inPosition);
#endif
  damage = data.b;
  grass = data.a;
  swatch = HeroSwatch(data.rg);
}

[fragment]
void main() {
  vec4 texel = texture(_MainTex, uv);
#ifdef _MIRROR_ON
  DropUnseenMirror();
#endif
  vec3 rgb = HeroColored(texel.rgb, swatch);
  // Wounds darken toward rust, so a hurt soldier reads at a glance without a bar.
  vec3 hurt = rgb * vec3(0.78, 0.42, 0.36);
  rgb = mix(rgb, hurt, clamp(damage, 0.0, 1.0) * 0.7);
  // Tall grass hides the feet a little: the lowest texels fade with it.
  float feet = smoothstep(0.0, 0.12, uv.y) * 0.25 + 0.75;
  rgb *= mix(1.0, feet, grass);
  // A selected or pointed unit brightens a little toward its hero's colour; its ink and shading
  // stay, so that it reads as lit and not as a ghost of itself.
  float ink = 1.0 - smoothstep(0.12, 0.3, dot(rgb, vec3(0.3, 0.59, 0.11)));
  float lift = (_SelectionColor.a * 0.2 + _Hover * 0.1) * (1.0 - ink);
  rgb = mix(rgb, min(rgb * 1.15 + _SelectionColor.rgb * 0.1, vec3(1.0)), lift * 4.0);
#ifdef _MIRROR_ON
  outColor = MirrorColor(vec4(rgb, texel.a));
#else
  outColor = vec4(rgb, texel.a);
#endif
}

// A defender that stands behind a house or the land shows through it as a thin line in his
// hero's colour round the hidden part of a rounded shape about his body, so that a squad never
// vanishes from the player's sight and what hides it keeps its own colour. A crowd shows one
// outline round all of its hidden shapes: the reflections are drawn before every unit, so their
// copy of this pass marks the stencil where each hidden shape's inside lies, drawn at the unit's
// own place and in no colour; the outlines then draw only outside those marks, each pixel once.
// Raiders and pictures of units outside a level draw nothing here.
[pass]
depthTest greater
colorMask none if _MIRROR_ON
stencil greater 128 replace mask 192
stencil notEqual 192 replace mask 192 if _MIRROR_ON

[vertex]
void main() {
  uv = inUv0;
#ifdef _GAME_ON
  vec4 data = inColor;
  vec3 origin = ObjectToWorld(inPosition);
  vec3 right = normalize(_CameraToWorld[0].xyz);
  float facing = dot(ObjectToWorldVector(vec3(0.0, 0.0, 1.0)), right) < 0.0 ? -1.0 : 1.0;
  // Only the shape's box, within the picture's whole rectangle (uv2), can show anything here,
  // whatever part of the picture its ink fills.
  local = clamp(inUv2, vec2(-0.16, 0.02), vec2(0.16, 0.43));
  gl_Position = WorldToClip(origin + right * (local.x * facing) + vec3(0.0, local.y, 0.0));
#else
  vec4 data = inColor;
  local = vec2(0.0);
  gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
#endif
  damage = data.b;
  grass = data.a;
  swatch = HeroSwatch(data.rg);
  // A raider draws nothing here, so his quad is not laid down at all.
  if (swatch.a < 0.5) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}

[fragment]
void main() {
#ifndef _GAME_ON
  discard;
#endif
  // The shape is an ellipse round the soldier's body, in the world's units from his feet: a
  // crowd's ellipses overlap into one calm, rounded shape, whatever the drawing's legs, spears
  // and shields. `from` is how many pixels a point lies outside its edge. It stays above his
  // feet, where the ground before him would otherwise seem to hide it: its foot is cut off flat
  // a little above them, and that cut is an edge like the rest, so the line runs along it too
  // and the shape is closed.
  float f = max(length((local - vec2(0.0, 0.22)) / vec2(0.15, 0.2)) - 1.0, (0.03 - local.y) / 0.2);
  float from = f / max(fwidth(f), 1e-5);
  // The line is about a pixel and a half wide in a 720-row picture, and as wide for its size in
  // any other, along the inside of the edge.
  float width = 1.6 * max(_ScreenSize.y / 720.0, 1.0);
  if (swatch.a < 0.5 || from > 0.0) discard;
#ifdef _MIRROR_ON
  if (from > -width) discard;
  outColor = vec4(0.0);
#else
  // The line runs over the hidden soldiers' heads and shoulders and fades out down their sides
  // above the waist. A squad whose legs alone are behind a roof is still in sight and leaves the
  // roof its own colour, instead of a row of scallops under its feet; one hidden whole shows as
  // the arch of its heads.
  float upper = smoothstep(0.2, 0.3, local.y);
  if (from <= -width || upper <= 0.0) discard;
  outColor = vec4(mix(swatch.rgb, vec3(1.0), 0.2), 0.8 * upper);
#endif
}
