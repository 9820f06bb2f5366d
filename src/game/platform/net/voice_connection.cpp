/*
 * Turns received 16-bit voice bytes into float samples in a ring, and hands them to the streaming
 * clip that the audio source plays. SetNewVoice is the writing end and OnReaderCallback the
 * reading end; they meet in the ring and in two positions, each behind its own mutex. The buffers
 * come from SetVoiceBufferReadSize, and until it has made a ring incoming voice is dropped and the
 * reader gives silence. ConvertShort and ConvertFloat decode from a separate byte buffer instead.
 */
#include "game/platform/net/voice_connection.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace skerwind {
namespace {

constexpr float kShortScale = 32767.0f;
constexpr float kSpreadOfPlainSound = 180;

}  // namespace

DECLARE(VoiceConnection) { FIELDS(voiceSampleLenght, voiceFrequancy, audioKey); }

// The clip is built from the fields as they stand now; with audioKey "voice" and id 7 it is named
// "voice_7". A later call replaces the clip but keeps the audio source and its settings.
void VoiceConnection::SetUserID(uint64_t id) {
  userId = id;
  voiceClip = std::make_shared<StreamingClip>(
      audioKey + "_" + std::to_string(id), voiceSampleLenght, 1, voiceFrequancy,
      [this](std::span<float> data) { OnReaderCallback(data); });
  if (!voiceSource) {
    voiceSource = sceneObject->AddComponent<AudioSource>();
    voiceSource->spatialBlend = 0;
    voiceSource->spread = kSpreadOfPlainSound;
    voiceSource->panStereo = 0;
    voiceSource->loop = true;
    voiceSource->bypassEffects = true;
    voiceSource->bypassReverbZones = true;
    voiceSource->bypassListenerEffects = true;
  }
  voiceSource->clip = voiceClip;
  voiceSource->Play();
}

void VoiceConnection::SetVoiceBufferReadSize(int size) {
  // A negative size counts as 0. A size of 4096 gives 1024 ring slots, and a size below 4 gives
  // none. The new slots start at zero, which plays as silence.
  voiceBufferReadSizeBytes = std::max(size, 0);
  voiceDataReadBuffer.assign(static_cast<size_t>(voiceBufferReadSizeBytes), 0);
  ringLength = static_cast<size_t>(voiceBufferReadSizeBytes / 4);
  voiceDataReadBufferRead = std::make_unique<std::atomic<float>[]>(ringLength);
}

int VoiceConnection::ReadPosition() const {
  std::scoped_lock lock(lockRead);
  return readPosition;
}

void VoiceConnection::SetReadPosition(int position) {
  std::scoped_lock lock(lockRead);
  readPosition = position;
}

int VoiceConnection::WritePosition() const {
  std::scoped_lock lock(lockWrite);
  return writePosition;
}

void VoiceConnection::SetWritePosition(int position) {
  std::scoped_lock lock(lockWrite);
  writePosition = position;
}

bool VoiceConnection::Muted() const {
  std::scoped_lock lock(lockMute);
  return muted;
}

void VoiceConnection::SetMuted(bool value) {
  std::scoped_lock lock(lockMute);
  muted = value;
}

void VoiceConnection::SetNewVoice(ByteSpan voiceData, uint32_t newDataSize) {
  int position = WritePosition();
  // While muted the whole block is dropped before its size is checked, and the write position
  // stays put, so the reader runs dry.
  if (Muted() || RingLength() == 0) return;
  for (uint32_t at = 0; at + 1 < newDataSize; at += 2) {
    if (at + 1 >= voiceData.size()) {
      throw std::out_of_range("voice data is shorter than its stated size");
    }
    // The low byte comes first: bytes 0x00 0x40 make 16384, stored as about 0.5.
    const auto value = static_cast<int16_t>(voiceData[at] | voiceData[at + 1] << 8);
    voiceDataReadBufferRead[static_cast<size_t>(position) % RingLength()].store(
        static_cast<float>(value) / kShortScale, std::memory_order_relaxed);
    position = (position + 1) % static_cast<int>(RingLength());
    // The position moves only after the sample is stored. The lock orders the relaxed store for a
    // reader that sees the new position, so it never reaches a slot before its sample.
    SetWritePosition(position);
  }
}

void VoiceConnection::OnReaderCallback(std::span<float> data) {
  for (size_t i = 0; i < data.size(); ++i) {
    const int read = ReadPosition();
    // Equal positions mean an empty ring, so the rest of the block becomes silence and the read
    // position waits for the writer.
    if (RingLength() == 0 || read == WritePosition()) {
      std::fill(data.begin() + static_cast<ptrdiff_t>(i), data.end(), 0.0f);
      return;
    }
    auto& slot = voiceDataReadBufferRead[static_cast<size_t>(read) % RingLength()];
    data[i] = slot.exchange(0, std::memory_order_relaxed);
    SetReadPosition((read + 1) % static_cast<int>(RingLength()));
  }
}

// Works on readPosition directly, because ReadPosition() would lock the same non-recursive mutex
// again. In a 4-byte buffer, position 2 is the last that can be read; 3 throws and moves nothing.
void VoiceConnection::ConvertShort(float& sample) {
  std::scoped_lock lock(lockRead);
  const auto at = static_cast<size_t>(readPosition);
  if (readPosition < 0 || at + 2 > voiceDataReadBuffer.size()) {
    throw std::out_of_range("read past the voice buffer");
  }
  const auto value =
      static_cast<int16_t>(voiceDataReadBuffer[at] | voiceDataReadBuffer[at + 1] << 8);
  sample = static_cast<float>(value) / kShortScale;
  voiceDataReadBuffer[at] = voiceDataReadBuffer[at + 1] = 0;
  readPosition += 2;
}

void VoiceConnection::ConvertFloat(float& sample) {
  std::scoped_lock lock(lockRead);
  const auto at = static_cast<size_t>(readPosition);
  if (readPosition < 0 || at + 4 > voiceDataReadBuffer.size()) {
    throw std::out_of_range("read past the voice buffer");
  }
  const uint32_t bits = voiceDataReadBuffer[at] | voiceDataReadBuffer[at + 1] << 8 |
                        voiceDataReadBuffer[at + 2] << 16 |
                        static_cast<uint32_t>(voiceDataReadBuffer[at + 3]) << 24;
  // The four bytes are the float's own bits, lowest byte first: 00 00 80 3F gives 0x3F800000,
  // which is 1.0.
  sample = std::bit_cast<float>(bits);
  std::fill_n(voiceDataReadBuffer.begin() + static_cast<ptrdiff_t>(at), 4, 0);
  readPosition += 4;
}

void VoiceConnection::DestroySource() {
  if (!voiceSource) return;
  voiceSource->Stop();
  Destroy(voiceSource);
  // Cleared so that the next SetUserID makes a new source.
  voiceSource = nullptr;
}

void VoiceConnection::OnDestroy() {
  // The clip's reader points here, so nothing may read it once the connection goes.
  if (voiceSource) voiceSource->Stop();
}

}  // namespace skerwind
