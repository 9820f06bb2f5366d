// Added over the overrun ground: its colour, black at rest, rises as the frontier moves.
property color _Color = 0 0 0 1

queue transparent -19
blend add
cull off

[common]
varying vec4 color;

[vertex]
void main() {
  color = inColor * _Color;
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() { outColor = vec4(color.rgb * color.a * 0.45, 0.0); }
