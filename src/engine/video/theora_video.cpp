/*
 * Turns Ogg Theora bytes into bottom-up RGB pictures and back. Reading feeds the file in chunks to
 * libogg, which cuts it into pages and packets; the constructor takes the three Theora headers and
 * sets up the decoder, and each later call for a frame goes on where the last one stopped. Writing
 * runs the other way: pictures become 4:2:0 planes, the encoder makes packets of them, and the
 * pages gather in memory. Both classes keep their library handles in a state object whose
 * destructor frees them, also when the constructor throws.
 */
#include "engine/video/theora_video.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

/// How much of the file goes to the page reader at a time.
constexpr size_t kFeedSize = 16 * 1024;
/// The stream number of the films that we write.
constexpr int kSerial = 0x5EED;

// Rounds to the nearest, as the cast only cuts off. The clamp comes first because casting a float
// outside the target's range is undefined.
uint8_t Clamped(float value) {
  return static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// Studio-range colour as the codec's pictures carry it.
Color32 FromYuv(int y, int u, int v) {
  // Luma 16 is black and 235 white: 1.164 * 219 is 254.9, which rounds to 255.
  const float c = 1.164f * static_cast<float>(y - 16);
  const float d = static_cast<float>(u - 128);
  const float e = static_cast<float>(v - 128);
  return {Clamped(c + 1.596f * e), Clamped(c - 0.391f * d - 0.813f * e), Clamped(c + 2.018f * d),
          255};
}

uint8_t LumaOf(Color32 c) { return Clamped(16 + 0.257f * c.r + 0.504f * c.g + 0.098f * c.b); }
// The three weights add up to zero, here and for red, so a grey gives 128.
uint8_t BlueDifference(float r, float g, float b) {
  return Clamped(128 - 0.148f * r - 0.291f * g + 0.439f * b);
}
uint8_t RedDifference(float r, float g, float b) {
  return Clamped(128 + 0.439f * r - 0.368f * g - 0.071f * b);
}

}  // namespace

// ---- VideoReader ----

struct VideoReader::State {
  Bytes file;
  size_t fed = 0;
  ogg_sync_state sync{};
  ogg_stream_state stream{};
  bool hasStream = false;
  th_info info{};
  th_comment comment{};
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  std::optional<Image> last;

  /// The next whole page of the file, or false at its end.
  bool NextPage(ogg_page& page) {
    // Libogg answers 1 only with a whole page. The page points into libogg's own buffer, so it
    // must be used before the next one is asked for.
    while (ogg_sync_pageout(&sync, &page) != 1) {
      if (fed >= file.size()) return false;
      const size_t size = std::min(kFeedSize, file.size() - fed);
      char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
      std::memcpy(buffer, file.data() + fed, size);
      ogg_sync_wrote(&sync, static_cast<long>(size));
      fed += size;
    }
    return true;
  }

  void ReadHeaders() {
    ogg_page page;
    ogg_packet packet;
    int headers = 0;
    // The streams begin with a page each; the first one that opens as Theora is the film.
    for (;;) {
      if (!NextPage(page)) Fail("the file holds no Theora film");
      // The first page that begins no stream ends the search. It is already taken from the file,
      // so it stays in `page` and is handed on below.
      if (!ogg_page_bos(&page)) break;
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&page));
      ogg_stream_pagein(&test, &page);
      if (!hasStream && ogg_stream_packetout(&test, &packet) == 1 &&
          th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
        // The struct copy takes over the buffers of `test`, which is why only the other branch
        // clears it.
        stream = test;
        hasStream = true;
        headers = 1;
      } else {
        ogg_stream_clear(&test);
      }
    }
    if (!hasStream) Fail("the file holds no Theora film");
    // Libogg refuses a page whose serial number is not the stream's; that is how sound and other
    // streams fall away, here and in the later loops.
    ogg_stream_pagein(&stream, &page);
    while (headers < 3) {
      const int got = ogg_stream_packetout(&stream, &packet);
      if (got < 0) Fail("the film's headers are damaged");
      if (got == 0) {
        if (!NextPage(page)) Fail("the film ends within its headers");
        ogg_stream_pagein(&stream, &page);
        continue;
      }
      // Zero means that a picture's packet came before all three headers were in, so it fails like
      // an error.
      if (th_decode_headerin(&info, &comment, &setup, &packet) <= 0)
        Fail("the film's headers are damaged");
      ++headers;
    }
    decoder = th_decode_alloc(&info, setup);
    if (!decoder) Fail("the film cannot be decoded");
  }

  Image Picture(const th_ycbcr_buffer planes) const {
    const int width = static_cast<int>(info.pic_width);
    const int height = static_cast<int>(info.pic_height);
    // Chroma is halved across for 4:2:0 and 4:2:2, and down only for 4:2:0. The format 4:2:2 is 2,
    // so its xShift is 1 and its yShift 0.
    const int xShift = !(info.pixel_fmt & 1);
    const int yShift = !(info.pixel_fmt & 2);
    Image picture(width, height);
    for (int row = 0; row < height; ++row) {
      // The picture may start inside the coded frame, so the offset is added before the chroma
      // shift: offset 3 and row 1 give chroma row 2, where shifting each alone would give 1.
      const int fy = static_cast<int>(info.pic_y) + row;
      const uint8_t* luma = planes[0].data + fy * planes[0].stride;
      const uint8_t* cb = planes[1].data + (fy >> yShift) * planes[1].stride;
      const uint8_t* cr = planes[2].data + (fy >> yShift) * planes[2].stride;
      // The codec's rows run from the top; ours from the bottom.
      Color32* out = &picture.pixels[static_cast<size_t>(height - 1 - row) * width];
      for (int column = 0; column < width; ++column) {
        const int fx = static_cast<int>(info.pic_x) + column;
        out[column] = FromYuv(luma[fx], cb[fx >> xShift], cr[fx >> xShift]);
      }
    }
    return picture;
  }

  ~State() {
    if (decoder) th_decode_free(decoder);
    if (setup) th_setup_free(setup);
    if (hasStream) ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_sync_clear(&sync);
  }
};

VideoReader::VideoReader(Bytes file) : state(std::make_unique<State>()) {
  state->file = std::move(file);
  ogg_sync_init(&state->sync);
  th_info_init(&state->info);
  th_comment_init(&state->comment);
  state->ReadHeaders();
}

VideoReader::~VideoReader() = default;

int VideoReader::Width() const { return static_cast<int>(state->info.pic_width); }
int VideoReader::Height() const { return static_cast<int>(state->info.pic_height); }
float VideoReader::FramesPerSecond() const {
  const th_info& info = state->info;
  // Keeps a rate of zero from callers that divide by it.
  if (info.fps_denominator == 0 || info.fps_numerator == 0) return 30;
  return static_cast<float>(info.fps_numerator) / static_cast<float>(info.fps_denominator);
}

std::optional<Image> VideoReader::NextFrame() {
  ogg_packet packet;
  ogg_page page;
  for (;;) {
    const int got = ogg_stream_packetout(&state->stream, &packet);
    if (got > 0) {
      ogg_int64_t position = 0;
      const int decoded = th_decode_packetin(state->decoder, &packet, &position);
      // A repeated frame brings no new picture. With none before it, it falls through and is
      // skipped like a packet that fails.
      if (decoded == TH_DUPFRAME && state->last) return state->last;
      if (decoded != 0) continue;
      // These planes belong to the decoder and change with later packets, so `Picture` copies them
      // out at once.
      th_ycbcr_buffer planes;
      th_decode_ycbcr_out(state->decoder, planes);
      state->last = state->Picture(planes);
      return state->last;
    }
    if (got < 0) continue;  // A hole in the stream: the next packet goes on.
    if (!state->NextPage(page)) return std::nullopt;
    ogg_stream_pagein(&state->stream, &page);
  }
}

// ---- VideoWriter ----

struct VideoWriter::State {
  th_info info{};
  th_enc_ctx* encoder = nullptr;
  ogg_stream_state stream{};
  Bytes out;
  std::optional<Image> pending;
  std::vector<uint8_t> planes[3];
  bool finished = false;

  void Append(const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }

  // Forces out packets that do not fill a page yet, which `ogg_stream_pageout` would hold back.
  void Flush() {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0) Append(page);
  }

  void Encode(const Image& picture, bool last) {
    const int fw = static_cast<int>(info.frame_width);
    const int fh = static_cast<int>(info.frame_height);
    const int w = picture.width;
    const int h = picture.height;
    // The picture stands at the frame's top left; the rest of the frame repeats its edges.
    const auto pixel = [&](int x, int y) {
      // Row 0 of the frame is the picture's last row. A height of 100 makes a frame of 112 rows: y
      // 0 reads row 99, and y 99 to 111 read row 0.
      return picture
          .pixels[static_cast<size_t>(h - 1 - std::min(y, h - 1)) * w + std::min(x, w - 1)];
    };
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) planes[0][static_cast<size_t>(y) * fw + x] = LumaOf(pixel(x, y));
    const int cw = fw / 2;
    for (int y = 0; y < fh / 2; ++y) {
      for (int x = 0; x < cw; ++x) {
        float r = 0, g = 0, b = 0;
        for (int k = 0; k < 4; ++k) {
          const Color32 c = pixel(2 * x + k % 2, 2 * y + k / 2);
          r += c.r / 4.0f;
          g += c.g / 4.0f;
          b += c.b / 4.0f;
        }
        planes[1][static_cast<size_t>(y) * cw + x] = BlueDifference(r, g, b);
        planes[2][static_cast<size_t>(y) * cw + x] = RedDifference(r, g, b);
      }
    }
    th_ycbcr_buffer buffer;
    for (int p = 0; p < 3; ++p) {
      buffer[p].width = p == 0 ? fw : cw;
      buffer[p].height = p == 0 ? fh : fh / 2;
      buffer[p].stride = buffer[p].width;
      buffer[p].data = planes[p].data();
    }
    if (th_encode_ycbcr_in(encoder, buffer) != 0) Fail("the encoder refused a picture");
    ogg_packet packet;
    ogg_page page;
    // The flag marks the end of the stream on the final packet. Libogg copies the packet's bytes,
    // so the encoder may reuse its own.
    while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) > 0) Append(page);
    }
  }

  ~State() {
    if (encoder) th_encode_free(encoder);
    ogg_stream_clear(&stream);
    th_info_clear(&info);
  }
};

VideoWriter::VideoWriter(int width, int height, int framesPerSecond, int quality)
    : state(std::make_unique<State>()) {
  if (width <= 0 || height <= 0 || framesPerSecond <= 0) Fail("a film of {}x{}", width, height);
  th_info& info = state->info;
  th_info_init(&info);
  // Theora codes whole blocks of 16 pixels: 100 becomes 112, and 112 stays. The true size goes
  // into the picture fields, to which readers crop.
  info.frame_width = static_cast<ogg_uint32_t>((width + 15) & ~15);
  info.frame_height = static_cast<ogg_uint32_t>((height + 15) & ~15);
  info.pic_width = static_cast<ogg_uint32_t>(width);
  info.pic_height = static_cast<ogg_uint32_t>(height);
  info.pic_x = 0;
  info.pic_y = 0;
  info.fps_numerator = static_cast<ogg_uint32_t>(framesPerSecond);
  info.fps_denominator = 1;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.target_bitrate = 0;
  info.quality = std::clamp(quality, 0, 63);
  // Key frames lie at most 1 << 6 = 64 frames apart.
  info.keyframe_granule_shift = 6;
  state->encoder = th_encode_alloc(&info);
  if (!state->encoder) Fail("the encoder refused a film of {}x{}", width, height);
  const size_t luma = static_cast<size_t>(info.frame_width) * info.frame_height;
  state->planes[0].resize(luma);
  state->planes[1].resize(luma / 4);
  state->planes[2].resize(luma / 4);

  ogg_stream_init(&state->stream, kSerial);
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  // The first header has a page of its own, as readers look for it there.
  if (th_encode_flushheader(state->encoder, &comment, &packet) <= 0)
    Fail("the encoder wrote no header");
  ogg_stream_packetin(&state->stream, &packet);
  state->Flush();
  // The other headers are flushed as well, so that the first picture's packet starts on a fresh
  // page, as Ogg Theora asks.
  while (th_encode_flushheader(state->encoder, &comment, &packet) > 0)
    ogg_stream_packetin(&state->stream, &packet);
  state->Flush();
  th_comment_clear(&comment);
}

VideoWriter::~VideoWriter() = default;

void VideoWriter::Add(const Image& picture) {
  if (state->finished) Fail("the film is finished");
  if (picture.width != static_cast<int>(state->info.pic_width) ||
      picture.height != static_cast<int>(state->info.pic_height))
    Fail("a picture of {}x{} in a film of {}x{}", picture.width, picture.height,
         state->info.pic_width, state->info.pic_height);
  // A picture is written once the next one comes, since the last must say that it is.
  if (state->pending) state->Encode(*state->pending, false);
  state->pending = picture;
}

// A second call skips the work and returns the same bytes. With no picture added, the film is
// headers alone.
Bytes VideoWriter::Finish() {
  if (!std::exchange(state->finished, true)) {
    if (state->pending) state->Encode(*state->pending, true);
    state->pending.reset();
    state->Flush();
  }
  return state->out;
}

}  // namespace engine
