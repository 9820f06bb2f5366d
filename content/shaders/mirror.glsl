// The calm sea's reflection. A mirrored pass draws its object turned upside down about the sea's
// surface, but sets each point's depth to where its view ray meets the water, so the land in front
// hides it and it only ever shows on open sea. Parts that lie under the water have nothing to
// mirror and are dropped. The picture is drawn faint and tinted toward the sky's mirror colour.
uniform float _WaterLevel;
uniform vec4 _MirrorColor2;

float MirrorLevel() { return abs(_WaterLevel) > 1e-6 ? _WaterLevel : -0.105; }

// Height above the water of the point being mirrored; the fragment drops what lies below.
varying float mirrorHeight;

#ifdef VERTEX
const float kMirrorLift = 0.004;

vec4 MirrorToClip(vec3 world) {
  float level = MirrorLevel();
  mirrorHeight = world.y - level;
  vec3 reflected = vec3(world.x, 2.0 * level - world.y, world.z);
  // Slide along the view axis up to the water: the same place on screen, the sea's own depth.
  vec3 forward = normalize(_CameraToWorld[2].xyz);
  // It stops a hair above the surface, so that it never fights with the water for the depth.
  float along = abs(forward.y) > 1e-3 ? (level + kMirrorLift - reflected.y) / forward.y : 0.0;
  return WorldToClip(reflected + forward * along);
}
#endif

vec3 MirrorTint() {
  bool lit = dot(_MirrorColor2.rgb, _MirrorColor2.rgb) > 1e-6;
  return lit ? _MirrorColor2.rgb : vec3(0.72, 0.8, 0.82);
}

#ifdef FRAGMENT
// How far above the water a mirrored point can be and still show.
// The island leaves out the triangles of its land that lie wholly beyond it (`MeshMerger2`).
const float kMirrorReach = 1.6;

// Whether the reflection shows anything of the point being mirrored: nothing below the water,
// and nothing so high that it has faded out.
bool MirrorShows() { return mirrorHeight >= 0.0 && mirrorHeight < kMirrorReach; }

// Drops a point that the reflection does not show before it is shaded, which leaves the picture as
// it is: the plain way shades them all and lets them fade to nothing.
void DropUnseenMirror() {
#ifndef _REFERENCE_ON
  if (!MirrorShows()) discard;
#endif
}

// The colour and opacity of a mirrored texel: a little darker, pulled toward the sky's mirror
// colour, and fading with its height above the water, so that what stands at the shore mirrors
// clearly and what stands high melts into the sea. Reflections do not hide each other, so a house
// on a hilltop must not show through the reflection of the cliff below it: high up, nothing is left.
vec4 MirrorColor(vec4 color) {
  if (mirrorHeight < 0.0) discard;
  vec3 rgb = mix(color.rgb * 0.7, MirrorTint(), 0.2);
  float fade = 1.0 - smoothstep(0.0, kMirrorReach, mirrorHeight);
  return vec4(rgb, color.a * 0.6 * fade * fade);
}
#endif
