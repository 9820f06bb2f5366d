// The vertex stage of a shader that Graphics::Blit runs. Include it under [common].
varying vec2 uv;

#ifdef VERTEX
void main() {
  uv = inUv0;
  gl_Position = ObjectToClip(inPosition);
}
#endif
