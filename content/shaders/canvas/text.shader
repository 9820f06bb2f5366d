// Glyphs from their distance fields. _OUTLINE adds a rim, for lettering that stands over the island.
// _HALO shows the copies that UITextUV2 adds, which have no alpha of their own, as a soft glow.
// _SOLID keeps the letters and their rim whole for lettering that lies over lines and figures:
// up to _LitAlpha the tint's alpha dims the letters towards their rim, where it would let what
// lies under them show through, and only below half of it do they fade.
property texture _MainTex = white
property color _OutlineColor = #23262B
property float _OutlineWidth = 0.05  // In ems, up to 0.12.
property float _HaloStrength = 0.12
property float _LitAlpha = 1

queue transparent
blend premultiplied

[common]
varying vec2 uv;
varying vec4 color;
varying float halo;

[vertex]
void main() {
  uv = inUv0;
  color = inColor;
  halo = inVertexColor.a == 0.0 ? inUv3.x * inTint.a * _HaloStrength : 0.0;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
const float kTexelsPerEm = 56.0;
const float kSpread = 8.0;

// Texels inside the glyph's edge.
float Depth(vec2 at) { return (texture(_MainTex, at).a - 0.5) * 2.0 * kSpread; }

// The share of this pixel that lies within `grow` texels of the glyph. Four samples keep the
// hairlines of small letters from falling between the pixels.
float Coverage(vec4 depths, float grow, float pixel) {
  return dot(clamp((depths + grow) / (0.6 * pixel) + 0.5, 0.0, 1.0), vec4(0.25));
}

void main() {
  vec2 dx = dFdx(uv), dy = dFdy(uv);
  float pixel = clamp(length(vec4(dx, dy)) * 0.7071 * float(textureSize(_MainTex, 0).x), 0.01, kSpread);
  vec2 a = dx * 0.125 + dy * 0.3, b = dx * 0.3 - dy * 0.125;
  vec4 depths = vec4(Depth(uv + a), Depth(uv - a), Depth(uv + b), Depth(uv - b));
  vec3 ink = color.rgb;
  float opacity = color.a;
#ifdef _SOLID
  ink = mix(_OutlineColor.rgb, ink, clamp(color.a / _LitAlpha, 0.0, 1.0));
  opacity = clamp(color.a / (0.5 * _LitAlpha), 0.0, 1.0);
#endif
  outColor = vec4(ink, 1.0) * Coverage(depths, 0.04 * pixel, pixel);
#ifdef _OUTLINE
  float rim = Coverage(depths, _OutlineWidth * kTexelsPerEm, pixel) * _OutlineColor.a;
  outColor += vec4(_OutlineColor.rgb, 1.0) * rim * (1.0 - outColor.a);
#endif
  outColor *= opacity;
#ifdef _HALO
  outColor += vec4(color.rgb, 1.0) * halo * smoothstep(-0.8 * kSpread, 0.5 * kSpread, depths.x);
#endif
}
