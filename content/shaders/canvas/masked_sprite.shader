// Portraits and icons: a picture seen through a mask, with rings round the mask's shape, a drop
// shadow, frames and an unmasked foreground, all from the channels that MaskedSprite writes.
//   uv0 < 0 on x: a flat ring reaching -x - 1 beyond the mask's edge with an outline of y pixels
//   (y = -1 is the shadow); x from 2 to 4: a frame sprite at ((x - 2) / 2, y); else the picture.
//   uv1: the mask, (-2, -2) for none. colour: (brightness / 2, saturation / 2, outline / 10,
//   alpha), or a flat colour halved. The normal points from the centre; tangent w is the radial fill.
// The masks are distance fields in _MaskTex, 0.5 on the edge; a ring width of 1 reaches a quarter
// of the field's range beyond it. The element's z scale brightens the picture (a coin's flash).
property texture _MainTex = white
property texture _MaskTex = white
property color _InkColor = #23262BFF

queue transparent
blend premultiplied

[common]
varying vec2 uv;
varying vec2 maskUv;
varying vec2 fromCentre;
varying float radial;
flat varying vec4 color;
flat varying vec4 tint;
flat varying vec3 kind;  // What the quad is (0 picture, 1 ring, 2 shadow, 3 frame), reach, outline.
flat varying float lift;

[vertex]
void main() {
  uv = inUv0;
  maskUv = inUv1;
  fromCentre = inNormal.xy;
  radial = inTangent.w;
  color = inVertexColor;
  tint = inTint;
  lift = ObjectToWorldVector(vec3(0.0, 0.0, 1.0)).z;
  if (inUv0.x < -0.5) {
    kind = vec3(inUv0.y < -0.5 ? 2.0 : 1.0, -inUv0.x - 1.0, max(inUv0.y, 0.0));
  } else if (inUv0.x >= 1.999 && inUv0.x <= 4.001) {
    kind = vec3(3.0, 0.0, 0.0);
    uv = vec2((inUv0.x - 2.0) * 0.5, inUv0.y);
  } else {
    kind = vec3(0.0, 0.0, 0.0);
  }
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
const float kRingUnit = 0.25;  // Of the mask's alpha, for a ring width of 1.
const float kTau = 6.2831853;

// How far round the quad this pixel lies, clockwise from the top, 0 to 1.
float Turn() { return fract(atan(fromCentre.x, fromCentre.y) / kTau + 1.0); }
bool Uncut() { return radial >= 1.0 || Turn() <= radial; }

vec3 Graded(vec3 rgb, float brightness, float saturation) {
  float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
  return mix(vec3(grey), rgb, saturation) * brightness;
}

void main() {
  bool masked = maskUv.x > -1.5;
  // Inside the mask's edge in ring widths, and how many of those a pixel spans.
  float inside = masked ? (texture(_MaskTex, maskUv).a - 0.5) / kRingUnit : 1e4;
  float perPixel = max(fwidth(inside), 1e-4);
  vec4 result;
  if (kind.x == 1.0) {
    float fromRim = (inside + kind.y) / perPixel;
    float cover = clamp(fromRim + 0.5, 0.0, 1.0);
    float line = kind.z > 0.0 ? 1.0 - clamp(fromRim - kind.z + 0.5, 0.0, 1.0) : 0.0;
    vec3 rgb = mix(color.rgb * 2.0, _InkColor.rgb, line * 0.85);
    float alpha = clamp(color.a * 2.0, 0.0, 1.0) * cover * (Uncut() ? 1.0 : 0.0);
    result = vec4(rgb * alpha, alpha);
  } else if (kind.x == 2.0) {
    float soft = 3.0 * perPixel + 0.15;
    float cover = smoothstep(-kind.y - soft, -kind.y + soft, inside);
    float alpha = clamp(color.a * 2.0, 0.0, 1.0) * cover;
    result = vec4(color.rgb * 2.0 * alpha, alpha);
  } else {
    vec4 texel = texture(_MainTex, uv);
    float brightness = color.r * 2.0 * max(lift, 0.0);
    vec3 rgb = Graded(texel.rgb, brightness, color.g * 2.0);
    float alpha = texel.a * color.a;
    if (kind.x == 0.0) {
      if (masked) {
        float fromEdge = inside / perPixel;
        alpha *= clamp(fromEdge + 0.5, 0.0, 1.0);
        float outline = color.b * 10.0;
        float line = outline > 0.0 ? 1.0 - clamp(fromEdge - outline + 0.5, 0.0, 1.0) : 0.0;
        rgb = mix(rgb, _InkColor.rgb, line * 0.9);
      }
      // The part that the radial fill has not reached yet lies in shade.
      if (!Uncut()) rgb = Graded(rgb, 0.35, 0.3);
    }
    result = vec4(rgb * alpha, alpha);
  }
  outColor = result * vec4(tint.rgb, 1.0) * tint.a;
}
