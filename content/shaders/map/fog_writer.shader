// Draws the map's cloud mesh into the small fog texture: red is how clouded a place is, green
// marks a level's disc, whose alpha fades outwards over the mesh below it.
queue transparent
blend alpha
cull off
depthTest always
depthWrite off

[common]
varying vec4 color;

[vertex]
void main() {
  color = inColor;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() { outColor = color; }
