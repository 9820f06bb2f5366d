// A shape cut from the distance field in a sprite's alpha. With uv1 and uv2 at zero it is simply
// the shape; mesh effects write (cut - 0.5, edge width - 1) and (fill - 1, bands + shadow * 0.99).
// A higher cut fills more. A fill below 1 fades the inside and leaves a line along the edge.
// The element's z scale lifts it: the shadow falls further.
property texture _MainTex = white
property color _ShadowColor = #23262B66

queue transparent
blend premultiplied

[common]
varying vec2 uv;
varying vec4 color;
varying vec3 edge;  // Cut, width in pixels, and fill.
flat varying vec3 extras;  // Bands, shadow, and lift.

[vertex]
void main() {
  uv = inUv0;
  color = inColor;
  edge = vec3(0.5 - inUv1.x, inUv1.y + 1.0, inUv2.x + 1.0);
  extras = vec3(floor(inUv2.y), fract(inUv2.y) / 0.99, ObjectToWorldVector(vec3(0.0, 0.0, 1.0)).z);
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
const float kShadowDrop = 2.0;   // Pixels at rest, where the lift is 1.
const float kShadowRise = 8.0;   // How much further the shadow falls for each unit lifted above that.
const float kShadowBlur = 3.0;

float ShadowDrop(float lift) {
  return kShadowDrop * clamp(lift, 0.0, 1.0) * (1.0 + kShadowRise * clamp(lift - 1.0, 0.0, 1.0));
}

float Ramp(float pixels, float width) { return clamp(pixels / max(width, 1.0) + 0.5, 0.0, 1.0); }

void main() {
  vec4 texel = texture(_MainTex, uv);
  float slope = max(length(vec2(dFdx(texel.a), dFdy(texel.a))), 1e-4);
  float inside = (texel.a - edge.x) / slope;
  float shape = Ramp(inside, edge.y);

  // With bands, the line along the edge comes again that many times on the way in.
  float period = (1.0 - edge.x) / (extras.x + 1.0) / slope;
  float fromLine = inside - period * clamp(floor((inside + 1.0) / period), 0.0, extras.x);
  float line = Ramp(1.5 * max(edge.y, 1.0) - fromLine, 1.0) * Ramp(fromLine + 0.5, 1.0);
  float ink = shape * mix(clamp(edge.z, 0.0, 1.0), 1.0, inside < 1.0 ? 1.0 : line);

  float above = texture(_MainTex, uv + dFdy(uv) * ShadowDrop(extras.z)).a;
  float blur = min(kShadowBlur * length(vec2(dFdx(above), dFdy(above))), edge.x) + 1e-4;
  float shadow = smoothstep(-blur, blur, above - edge.x) * extras.y * _ShadowColor.a * (1.0 - shape);

  outColor = (vec4(texel.rgb * color.rgb, 1.0) * ink + vec4(_ShadowColor.rgb, 1.0) * shadow) * color.a;
}
