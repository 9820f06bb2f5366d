// The defenders wear their hero's colour. Their pictures are painted in one cloth blue; the hero's
// soldier sprite in the part sheet carries the hero's colour in a swatch just left of its corner,
// and the part cell (red and green of the vertex colour, in 1/256 of the sheet) finds it. A sheet
// without a swatch there is clear, and the cloth keeps its blue. The including shader declares
// `_PartTex`.

vec4 HeroSwatch(vec2 cell) {
  vec2 size = vec2(textureSize(_PartTex, 0));
  vec2 unit = max(floor(size / 256.0), vec2(1.0));
  vec2 corner = floor(vec2(cell.y, cell.x) * 255.0 + 0.5) * unit;
  return texture(_PartTex, (corner + vec2(-1.5, 1.5)) / size);
}

vec3 HeroColored(vec3 rgb, vec4 swatch) {
  // The cloth blue #3C6E9E and its shades: blue well above red, and above green.
  float cloth = smoothstep(0.1, 0.24, rgb.b - rgb.r) * smoothstep(0.02, 0.1, rgb.b - rgb.g);
  float shade = dot(rgb, vec3(0.299, 0.587, 0.114)) / 0.394;
  vec3 dyed = swatch.rgb * shade;
  return mix(rgb, dyed, cloth * swatch.a);
}
