// The sea under the campaign map, as on a painted chart: broad colour with faint swell lines and
// a soft grain, laid on the map's own coordinates so that it stands still as the frontier moves.
property color _Color = #2F5D62
property color _Swell = #7FB5AE

queue transparent -20
blend alpha
cull off

[common]
varying vec2 map;
varying vec4 color;

[vertex]
void main() {
  map = inUv0;
  color = inColor * _Color;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
float Grain(vec2 p) {
  vec3 p3 = fract(vec3(floor(p).xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}

void main() {
  float wave = map.y * 0.9 + sin(map.x * 0.11) * 2.2 + sin(map.x * 0.037 + 1.3) * 4.0;
  float swell = smoothstep(0.82, 1.0, sin(wave) * 0.5 + 0.5);
  vec3 c = mix(color.rgb, _Swell.rgb, swell * 0.08);
  c *= 0.98 + 0.02 * Grain(map * 1.5);
  outColor = vec4(c, color.a);
}
