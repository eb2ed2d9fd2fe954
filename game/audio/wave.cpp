/*
 * Reads and writes RIFF wave files in memory. parseWave walks a byte span chunk by chunk, checking
 * each claimed length against the bytes that remain before reading, and copies the data chunk cut
 * to whole frames; loadWaveFile only gathers a file's bytes for it. The writer builds the
 * canonical 44-byte header around the data, and writeWaveFile hands the result to an atomic write
 * after making the parent folder.
 */
#include "audio/wave.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "base/paths.h"

namespace fizz {

namespace {

// Little-endian reads; callers must already have checked that 2 or 4 bytes remain.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(tag[k]));
}

WaveLoad failed(std::string why) { return WaveLoad{std::nullopt, std::move(why)}; }

}  // namespace

std::string unplayableReason(const WaveFormat& f) {
  if (f.formatTag != 1) return "format tag " + std::to_string(f.formatTag) + " is not PCM";
  if (f.channels < 1 || f.channels > 2) return std::to_string(f.channels) + " channels";
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return std::to_string(f.bitsPerSample) + " bits per sample";
  // Only 8 or 16 bits get this far, so the division is exact: 16-bit stereo needs 2 x 2 = 4.
  if (f.blockAlign != f.channels * (f.bitsPerSample / 8))
    return "block alignment " + std::to_string(f.blockAlign) + " does not match the format";
  if (f.sampleRate < kMinSampleRate || f.sampleRate > kMaxSampleRate)
    return "sample rate " + std::to_string(f.sampleRate) + " Hz";
  return "";
}

WaveLoad parseWave(std::span<const uint8_t> bytes) {
  const size_t size = bytes.size();
  const uint8_t* b = bytes.data();
  if (size < 12 || !tagIs(b, "RIFF") || !tagIs(b + 8, "WAVE")) return failed("not a RIFF WAVE file");
  size_t at = 12;
  // The check is written as size - at, which cannot wrap because size is at least 12 here.
  if (size - at < 8 || !tagIs(b + at, "fmt ")) return failed("no \"fmt \" chunk after the header");
  const uint32_t fmtSize = le32(b + at + 4);
  at += 8;
  if (fmtSize < 16) return failed("\"fmt \" chunk shorter than 16 bytes");
  // Comparing against the bytes left, rather than adding fmtSize to at, keeps a huge claimed
  // length from wrapping past the end.
  if (fmtSize > size - at) return failed("\"fmt \" chunk runs past the end of the file");
  WaveFormat f;
  f.formatTag = le16(b + at);
  f.channels = le16(b + at + 2);
  f.sampleRate = le32(b + at + 4);
  f.avgBytesPerSec = le32(b + at + 8);
  f.blockAlign = le16(b + at + 12);
  f.bitsPerSample = le16(b + at + 14);
  // Bytes beyond the first 16, as in extended format chunks, are skipped unread.
  at += fmtSize;
  // Every chunk starts on an even offset; an odd-sized chunk is followed by one pad byte.
  if ((fmtSize & 1) && at < size) ++at;

  while (true) {
    // Every skip below is bounded by the check against the bytes left, and the pad byte is taken
    // only while at < size, so at never passes size and this subtraction cannot wrap.
    if (size - at < 8) return failed("no \"data\" chunk");
    const uint32_t chunkSize = le32(b + at + 4);
    const bool isData = tagIs(b + at, "data");
    at += 8;
    if (chunkSize > size - at)
      return failed(isData ? "\"data\" chunk larger than the file" : "a chunk runs past the end of the file");
    if (isData) {
      // The format is judged only once a data chunk is found, so a file lacking one reports that
      // instead.
      if (std::string why = unplayableReason(f); !why.empty()) return failed("unplayable format: " + why);
      // blockAlign is nonzero because the format passed the check above; for 4-byte frames a
      // 10-byte chunk keeps 8 bytes, two frames.
      const size_t usable = chunkSize - chunkSize % f.blockAlign;
      if (usable == 0) return failed("no sound in the \"data\" chunk");
      WaveData wave;
      wave.format = f;
      wave.data.assign(b + at, b + at + usable);
      return WaveLoad{std::move(wave), ""};
    }
    at += chunkSize;
    if ((chunkSize & 1) && at < size) ++at;
  }
}

WaveLoad loadWaveFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return failed("cannot be opened");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return failed("cannot be read");
  return parseWave(bytes);
}

WaveFormat pcm16Format(uint32_t sampleRate, uint16_t channels) {
  WaveFormat f;
  f.formatTag = 1;
  f.channels = channels;
  f.sampleRate = sampleRate;
  f.bitsPerSample = 16;
  f.blockAlign = static_cast<uint16_t>(2 * channels);
  f.avgBytesPerSec = sampleRate * f.blockAlign;
  return f;
}

std::vector<uint8_t> waveFileBytes(const WaveFormat& f, std::span<const uint8_t> data) {
  const uint32_t dataSize = static_cast<uint32_t>(data.size());
  std::vector<uint8_t> out;
  out.reserve(44 + data.size() + 1);
  putTag(out, "RIFF");
  // The RIFF length counts everything after itself: "WAVE" (4), the fmt chunk header and body (8 +
  // 16), the data chunk header (8), the data and its pad; 10 data bytes give 46.
  put32(out, 4 + (8 + 16) + 8 + dataSize + (dataSize & 1));
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, f.formatTag);
  put16(out, f.channels);
  put32(out, f.sampleRate);
  put32(out, f.avgBytesPerSec);
  put16(out, f.blockAlign);
  put16(out, f.bitsPerSample);
  putTag(out, "data");
  put32(out, dataSize);
  out.insert(out.end(), data.begin(), data.end());
  // An odd data length gets a zero pad byte to keep RIFF's even chunk offsets, while the data
  // chunk's own length stays odd.
  if (dataSize & 1) out.push_back(0);
  return out;
}

std::vector<uint8_t> waveFileBytes(const WaveFormat& f, std::span<const int16_t> samples) {
  std::vector<uint8_t> data;
  data.reserve(samples.size() * 2);
  // Each sample goes out low byte first, as 16-bit PCM in a wave file is little-endian.
  for (int16_t s : samples) put16(data, static_cast<uint16_t>(s));
  return waveFileBytes(f, data);
}

bool writeWaveFile(const std::filesystem::path& path, const WaveFormat& format, std::span<const int16_t> samples) {
  const std::vector<uint8_t> bytes = waveFileBytes(format, samples);
  if (!ensureParentFolder(path)) return false;
  return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace fizz
