// Wave files: the RIFF reader the sound bank loads its slots with, and the writer the asset
// generator makes them with.
//
// The reader walks the file the way the bank expects it:
//   "RIFF", a 32-bit length (not trusted), "WAVE";
//   then a "fmt " chunk of at least 16 bytes: format tag, channels, sample rate, average
//   bytes per second, block alignment, bits per sample (little-endian); further bytes of
//   the chunk are skipped;
//   then chunks skipped by their 32-bit length (plus the pad byte of an odd length, as RIFF
//   lays chunks on even offsets) until the chunk named "data", whose bytes are the sound.
// It never reads past the bytes it was given: a chunk that claims more bytes than remain,
// a missing "data" chunk or a format the game cannot play is an error with a short reason,
// never a partial sound.
//
// Playable formats: PCM (tag 1), 1 or 2 channels, 8 bits (unsigned) or 16 bits (signed),
// block alignment = channels x bytes per sample, 100..200000 samples per second, and at
// least one whole sample frame. A trailing partial frame is dropped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fizz {

struct WaveFormat {
  uint16_t formatTag = 1;       // 1 = PCM
  uint16_t channels = 1;
  uint32_t sampleRate = 44100;  // sample frames per second
  uint32_t avgBytesPerSec = 88200;
  uint16_t blockAlign = 2;      // bytes per sample frame
  uint16_t bitsPerSample = 16;
};

constexpr uint32_t kMinSampleRate = 100;
constexpr uint32_t kMaxSampleRate = 200000;

// A sound as read from its file: the format and the data chunk's bytes, cut to whole frames.
struct WaveData {
  WaveFormat format;
  std::vector<uint8_t> data;

  uint32_t frames() const { return format.blockAlign ? static_cast<uint32_t>(data.size() / format.blockAlign) : 0; }
  double seconds() const { return format.sampleRate ? static_cast<double>(frames()) / format.sampleRate : 0; }
};

// Either the sound or the reason it could not be read.
struct WaveLoad {
  std::optional<WaveData> wave;
  std::string error;
};

// The reason format cannot be played, or "" when it can.
std::string unplayableReason(const WaveFormat& format);

WaveLoad parseWave(std::span<const uint8_t> bytes);
WaveLoad loadWaveFile(const std::filesystem::path& path);

// A 16-bit PCM format of the given rate and channel count.
WaveFormat pcm16Format(uint32_t sampleRate, uint16_t channels = 1);

// The bytes of a canonical wave file ("RIFF", "fmt " of 16 bytes, "data") holding data.
std::vector<uint8_t> waveFileBytes(const WaveFormat& format, std::span<const uint8_t> data);
// Interleaved 16-bit samples as a wave file's bytes.
std::vector<uint8_t> waveFileBytes(const WaveFormat& format, std::span<const int16_t> samples);
// Writes the file through a temporary name; false on any error.
bool writeWaveFile(const std::filesystem::path& path, const WaveFormat& format, std::span<const int16_t> samples);

}  // namespace fizz
