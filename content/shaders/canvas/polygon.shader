// The rings of a polygon style. uv1 is (line widths, extra canvas units) by which a ring is pushed
// out along the outline's mitred direction in the normal; position z is the ring's height, which
// rises with the element's z scale, the lift that buttons animate: each tenth of lift above 1 raises
// a ring by 40 % more, and a lift of 0.75 or less sets it down flat. The outermost ring of a style usually fades to
// nothing, which smooths the edge.
property texture _MainTex = white

queue transparent
blend alpha

[common]
varying vec2 uv;
varying vec4 color;

[vertex]
const float kLineWidth = 2.0;  // Canvas units of one shader offset.
const float kLiftGain = 4.0;   // How much the rise grows for each unit of lift above 1.

void main() {
  uv = inUv0;
  color = inColor;
  float lift = ObjectToWorldVector(vec3(0.0, 0.0, 1.0)).z;
  vec3 position = vec3(inPosition.xy, 0.0);
  position.xy += inNormal.xy * (inUv1.x * kLineWidth + inUv1.y);
  position.y += inPosition.z * max(1.0 + kLiftGain * (lift - 1.0), 0.0);
  gl_Position = ObjectToClip(position);
}

[fragment]
void main() {
  outColor = texture(_MainTex, uv) * color;
}
