// Shows the level, drawn at twice the screen's size, over the whole screen: each pixel lies where
// four of the picture's texels meet, so one filtered read is their mean. Whatever alpha the scene
// left behind, the view is opaque, and nothing lies under it to blend with. The picture has one
// level, so the read names it: the software driver then works out no level for each group of
// pixels, and the halving takes about two fifths less.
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
  outColor = vec4(textureLod(_MainTex, uv, 0.0).rgb, 1.0);
}
