// The island's dust puffs: every corner of a puff sits at its spawn point, uv0 names the corner,
// uv1 is the puff's own random pair (x at or above 0.5 for the longer-lived half) and the tangent
// holds its drift direction and the wind's clock at its spawn. A puff rises, spreads along its
// drift and fades; one spawned at -10 is not there.
property color _Color = 0.85 0.8 0.68 0.55

queue transparent
blend alpha
cull off
depthWrite off

[common]
varying vec2 uv;
varying float fade;

[vertex]
uniform float _SqrtWindTime;

void main() {
  float life = inUv1.x >= 0.5 ? 1.6 : 0.8;
  float t = (_SqrtWindTime - inTangent.w) / life;
  float alive = step(0.0, t) * step(t, 1.0);
  float grow = 1.0 - (1.0 - t) * (1.0 - t);
  vec3 drift = inTangent.xyz * (0.18 * grow) + vec3(0.0, 0.1 * grow, 0.0);
  float size = (0.035 + 0.07 * grow + 0.02 * inUv1.y) * alive;
  vec3 origin = ObjectToWorld(inPosition) + drift;
  vec3 right = normalize(_CameraToWorld[0].xyz);
  vec3 up = normalize(_CameraToWorld[1].xyz);
  uv = inUv0 * 0.5 + 0.5;
  fade = (1.0 - t) * alive;
  gl_Position = WorldToClip(origin + (right * inUv0.x + up * inUv0.y) * size);
}

[fragment]
void main() {
  // A soft round puff, densest in its middle.
  float d = length(uv * 2.0 - 1.0);
  float a = smoothstep(1.0, 0.25, d);
  outColor = vec4(_Color.rgb, a * _Color.a * fade);
}
