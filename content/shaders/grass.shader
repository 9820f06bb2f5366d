// The island's vegetation, baked by the sprite merger: trees, shrubs and grass tufts. An upright
// quad arrives with all four corners on its pivot and stands up there towards the camera, swaying
// in the wind (a tuft's or a flower's cut to its picture's ink, a tree's narrowed to its taper); a
// ground quad arrives in place.
// The first pass draws the plant with a thin inner line where its alpha falls; the outer-line copy
// draws a slightly grown silhouette in ink behind.
property texture _MainTex = white
property color _InkColor = #23262B
property float _InkWidth = 0.012
property color _SnowTint = #F4F6F8
// 1 for broadleaves, which turn in the autumn; evergreens keep 0.
property float _Autumn = 0
property color _AutumnColor = #C27A3A
// Present so that the sprite merger adds the trees' reflection in the sea as a pass of its own.
property float _Mirror = 0

queue cutout
queue transparent -30 if _MIRROR_ON
blend alpha if _MIRROR_ON
depthWrite off if _MIRROR_ON
cull off

[common]
#define LIGHT_FROM_VERTEX
#include "island_light.glsl"
#include "wind_sway.glsl"
#include "mirror.glsl"
uniform vec4 _CameraRight;
uniform float _Year;
uniform vec4 _MainTex_TexelSize;
varying vec2 uv;
varying vec4 color;
varying vec3 normal;
varying float height;
#ifndef _REFERENCE_ON
// The quick way lights each corner of a plant and blends the light between them: an upright quad's
// corners share its normal, and a ground quad's differ little. The year's turn is the same for
// every plant of a draw.
#define LIGHT_AT_CORNERS
varying vec3 painted;
flat varying float turning;
flat varying float autumnShade;
#endif

// A normal lost on the way (a quad whose axes fold together) lights the plant from above.
vec3 Facing(vec3 normal) {
  float lengthSq = dot(normal, normal);
  return lengthSq > 1e-6 ? normal * inversesqrt(lengthSq) : vec3(0.0, 1.0, 0.0);
}

// How far the leaves have turned in the campaign's year, which runs from January at 0: from
// September into November.
float Turning() {
  float month = fract(_Year);
  return _Autumn * smoothstep(0.62, 0.72, month) * (1.0 - smoothstep(0.86, 0.95, month));
}
float AutumnShade() { return dot(_AutumnColor.rgb, vec3(0.3, 0.55, 0.15)); }

[vertex]
void main() {
  PassLight();
  uv = inUv0;
  color = inColor;
  bool upright = dot(inUv1, inUv1) > 0.0;
  vec3 world;
  if (upright) {
    vec3 pivot = ObjectToWorld(inPosition);
    vec3 up = normalize(ObjectToWorldVector(inTangent.xyz));
    vec3 right = dot(_CameraRight.xyz, _CameraRight.xyz) > 1e-4 ? _CameraRight.xyz
                                                                 : vec3(1.0, 0.0, 0.0);
    right = normalize(right - up * dot(right, up));
    vec2 corner = inUv1;
#if defined(_OUTLINE_OUTER)
    // Grow the silhouette sideways and upwards from the foot, so the ink shows all round. A quad
    // narrowed to its picture's taper (uv3 holds the whole quad's left and right) grows as the
    // whole one does: each of its points moves with the texel that it shows.
    vec2 across = inUv3;
    if (across.y > across.x) {
      vec2 grown = across + sign(across) * _InkWidth;
      corner.x = grown.x + (corner.x - across.x) * (grown.y - grown.x) / (across.y - across.x);
    } else {
      corner.x += sign(corner.x) * _InkWidth;
    }
    corner.y += step(1e-4, corner.y) * _InkWidth;
#endif
    height = max(corner.y, 0.0);
    vec3 sway = WindSway(pivot, height);
    // A quad cut to its picture's ink (uv2 holds the whole quad's bottom and top) stands within the
    // whole one, as it leans and as deep as it lies in snow: between its bottom and top corners.
    vec2 whole = inUv2;
    if (whole.y > whole.x) {
      float along = (corner.y - whole.x) / (whole.y - whole.x);
      float low = max(whole.x, 0.0), high = max(whole.y, 0.0);
      height = low + (high - low) * along;
      sway = mix(WindSway(pivot, low), WindSway(pivot, high), along);
    }
    world = pivot + right * corner.x + up * corner.y + sway;
    normal = normalize(mix(up, -cross(right, up), 0.35));
  } else {
    world = ObjectToWorld(inPosition);
    normal = normalize(ObjectToWorldVector(inNormal));
    height = 0.0;
  }
#ifdef _MIRROR_ON
  gl_Position = MirrorToClip(world);
#else
  gl_Position = WorldToClip(world);
#endif
#ifdef LIGHT_AT_CORNERS
  painted = PaintedLight(vec3(1.0), Facing(normal));
  turning = Turning();
  autumnShade = AutumnShade();
#endif
#if defined(_OUTLINE_OUTER)
  // Behind the plant itself, so only the rim is left.
  gl_Position.z += 0.002 * gl_Position.w;
#endif
}

[fragment]
float AlphaAt(vec2 at) { return texture(_MainTex, at).a; }

void main() {
  vec4 tex = texture(_MainTex, uv);
#ifdef _MIRROR_ON
  DropUnseenMirror();
#endif
  // Lying snow buries the foot of every plant, and the smallest whole.
  if (height < clamp(_SnowAmount, 0.0, 1.0) * 0.1) discard;
#if defined(_OUTLINE_OUTER)
  vec2 step = _MainTex_TexelSize.xy * 3.0;
  float grown = max(max(AlphaAt(uv + vec2(step.x, 0.0)), AlphaAt(uv - vec2(step.x, 0.0))),
                    max(AlphaAt(uv + vec2(0.0, step.y)), AlphaAt(uv - vec2(0.0, step.y))));
  if (max(grown, tex.a) < 0.5) discard;
  outColor = vec4(_InkColor.rgb, 1.0);
#else
  if (tex.a < 0.5) discard;
  // Red carries the planting's smooth variation; plants that have none stay as drawn.
  float variation = color.r;
  vec3 albedo = tex.rgb * mix(vec3(0.86, 0.9, 0.84), vec3(1.05, 1.03, 0.96), variation);
#ifdef LIGHT_AT_CORNERS
  float autumn = turning;
  float shadeOf = autumnShade;
#else
  float autumn = Turning();
  float shadeOf = AutumnShade();
#endif
  // Only the leaves turn: bark and berries are not green.
  autumn *= smoothstep(0.02, 0.08, tex.g - max(tex.r, tex.b));
  float shade = dot(albedo, vec3(0.3, 0.55, 0.15)) / shadeOf;
  albedo = mix(albedo, _AutumnColor.rgb * shade, autumn * mix(0.55, 0.95, variation));
  // Snow lies on the lit, upper faces that the drawing paints lighter, and thinly elsewhere.
  float light = smoothstep(0.36, 0.46, dot(tex.rgb, vec3(0.3, 0.55, 0.15)));
  float snow = clamp(_SnowAmount, 0.0, 1.0) * (0.2 + 0.7 * light) * smoothstep(0.05, 0.4, height);
  albedo = mix(albedo, _SnowTint.rgb, snow);
#ifdef LIGHT_AT_CORNERS
  vec3 lit = albedo * painted;
#else
  vec3 lit = PaintedLight(albedo, Facing(normal));
#endif
#if defined(_OUTLINE_INNER)
  // A soft ink edge just inside the silhouette.
  lit = mix(_InkColor.rgb, lit, smoothstep(0.5, 0.8, tex.a));
#endif
#ifdef _MIRROR_ON
  outColor = MirrorColor(vec4(Grade(lit), 1.0));
#else
  outColor = vec4(Grade(lit), 1.0);
#endif
#endif
}
