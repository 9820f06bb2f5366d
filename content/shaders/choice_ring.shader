// The ring round a ship or a house that a squad may be sent to, and round the one under the
// pointer: flat colour laid over sand and water without writing depth, so that it never hides
// the model standing in it.
property color _Color = 1 0.93 0.7 0.6

queue transparent -4
blend alpha
depthWrite off
cull off

[vertex]
void main() {
  gl_Position = ObjectToClip(inPosition);
}

[fragment]
void main() {
  outColor = _Color;
}
