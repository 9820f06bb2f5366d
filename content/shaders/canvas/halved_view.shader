// Shows the level, drawn at twice the screen's size, over the whole screen: each pixel lies where
// four of the picture's texels meet, so one filtered read is their mean. Whatever alpha the scene
// left behind, the view is opaque, and nothing lies under it to blend with.
property texture _MainTex = black

queue transparent

[common]
varying vec2 uv;

[vertex]
void main() {
  uv = inUv0;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  outColor = vec4(texture(_MainTex, uv).rgb, 1.0);
}
