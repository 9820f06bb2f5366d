#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/bytes.h"
#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Plays one remote user's voice. Received samples go into a ring that the audio source's
/// streaming clip reads; playback starts 16 samples behind the writing, so the first 16 samples
/// ever played are silence. A writer more than a ring ahead overwrites what was not yet played.
class VoiceConnection : public Component {
 public:
  REFLECT(VoiceConnection, Component);

  enum class AudioRawType { SHORT = 0, FLOAT = 1 };

  static constexpr uint32_t VoiceBufferWriteStart = 16;
  static constexpr uint32_t VoiceBufferMaxWriteChunk = 1024;

  // The voice manager sets these before the user id.
  AudioRawType audioRawType = AudioRawType::SHORT;
  int voiceSampleLenght = 0;  ///< Of the clip, in samples.
  int voiceFrequancy = 0;     ///< Hertz.
  std::string audioKey;       ///< The first part of the clip's name.

  uint64_t userID() const { return userId; }
  /// Makes the clip and the audio source, and starts playing.
  void SetUserID(uint64_t id);

  int voiceBufferReadSize() const { return voiceBufferReadSizeBytes; }
  /// New buffers: that many bytes, and a ring of a quarter as many samples.
  void SetVoiceBufferReadSize(int size);

  int ReadPosition() const;
  void SetReadPosition(int position);
  int WritePosition() const;
  void SetWritePosition(int position);
  bool Muted() const;
  void SetMuted(bool muted);

  /// Writes each whole 16-bit sample of the first `newDataSize` bytes; an odd last byte is left.
  /// A size beyond the array throws `std::out_of_range` after the samples that are there.
  void SetNewVoice(ByteSpan voiceData, uint32_t newDataSize);
  /// The clip's reader: the ring's samples up to the writing, then silence.
  void OnReaderCallback(std::span<float> data);

  /// The next sample of the byte buffer, which they zero; they throw at its end.
  void ConvertShort(float& sample);
  void ConvertFloat(float& sample);
  /// The byte buffer that `ConvertShort` and `ConvertFloat` read.
  std::span<uint8_t> VoiceDataReadBuffer() { return voiceDataReadBuffer; }

  void DestroySource();

  Ref<AudioSource> voiceSource;
  std::shared_ptr<StreamingClip> voiceClip;

  void OnDestroy() override;

 private:
  /// The ring's length; a buffer too small for one sample has none.
  size_t RingLength() const { return ringLength; }

  int voiceBufferReadSizeBytes = 0;
  uint64_t userId = 0;
  std::vector<uint8_t> voiceDataReadBuffer;
  // One writer and one reader meet here; a slot may be overwritten while it is read, which the
  // ring allows, so each slot is an atomic of its own.
  std::unique_ptr<std::atomic<float>[]> voiceDataReadBufferRead;
  size_t ringLength = 0;
  mutable std::mutex lockRead;
  int readPosition = 0;
  mutable std::mutex lockWrite;
  int writePosition = static_cast<int>(VoiceBufferWriteStart);
  mutable std::mutex lockMute;
  bool muted = false;
};

}  // namespace skerwind
