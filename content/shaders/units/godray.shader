// The beam of light over a selected unit. Its five vertices lie on the vertical axis: uv1.x says
// to which side the camera's right spreads each by `_Radius`. It fades with height and towards its
// edges, and adds its light in the hero's colour.
property color _Color = 1 1 1 1
property float _Radius = 0.1

queue transparent 20
blend srcAlpha one
cull off
depthWrite off

[common]
varying float side;
varying float height;

[vertex]
void main() {
  side = inUv1.x;
  height = inPosition.y;
  vec3 origin = ObjectToWorld(inPosition);
  vec3 right = normalize(_CameraToWorld[0].xyz);
  gl_Position = WorldToClip(origin + right * (inUv1.x * _Radius));
}

[fragment]
void main() {
  float along = 1.0 - smoothstep(0.0, 2.4, height);
  float across = 1.0 - side * side;
  float radiusFade = clamp(_Radius * 12.0, 0.0, 1.0);
  outColor = vec4(_Color.rgb, _Color.a * along * across * 0.55 * radiusFade);
}
