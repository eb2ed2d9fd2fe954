// The wave reader: good files give their format and samples; damaged ones give an error
// and never a read past the bytes (the sanitizer build watches the truncation sweep).
#include "audio/wave.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../support/test_support.h"

namespace fizz {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits, low byte first, as RIFF stores its fields.
void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes all 32 bits, low byte first.
void put32(Bytes& b, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// One chunk of a test file. claimedSize, when set, is written in place of the body's real length.
struct Chunk {
  Chunk(std::string t, Bytes b, std::optional<uint32_t> claimed = std::nullopt)
      : tag(std::move(t)), body(std::move(b)), claimedSize(claimed) {}
  std::string tag;
  Bytes body;
  std::optional<uint32_t> claimedSize;  // a size field that lies about the body
};

// Builds the 16-byte fmt body (2+2+4+4+2+2), followed by `extra` filler bytes. The byte rate is
// rate x blockAlign. `align` lets a case write a block alignment that does not match channels x
// bits / 8.
Bytes fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t extra = 0,
              std::optional<uint16_t> align = std::nullopt) {
  Bytes b;
  const uint16_t blockAlign = align.value_or(static_cast<uint16_t>(channels * bits / 8));
  put16(b, tag);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * blockAlign);
  put16(b, blockAlign);
  put16(b, bits);
  b.resize(b.size() + extra, 0xEE);
  return b;
}

// Builds a RIFF file from chunks. The form tag is the first four characters of `form`.
Bytes riff(const std::vector<Chunk>& chunks, const char* form = "WAVE") {
  Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(form[k]));
  for (const Chunk& c : chunks) {
    for (char ch : c.tag) out.push_back(static_cast<uint8_t>(ch));
    put32(out, c.claimedSize.value_or(static_cast<uint32_t>(c.body.size())));
    out.insert(out.end(), c.body.begin(), c.body.end());
    // The pad depends on the real body size, not the claimed one.
    if (c.body.size() & 1) out.push_back(0);  // RIFF's pad byte
  }
  // The RIFF size field counts everything after its own eight header bytes. It is filled in last,
  // once the chunks are laid out.
  const uint32_t len = static_cast<uint32_t>(out.size() - 8);
  for (int k = 0; k < 4; ++k) out[4 + k] = static_cast<uint8_t>(len >> (8 * k));
  return out;
}

// Bytes follow k x 7 + 1 (mod 256), so a shifted or missing byte shows up in a comparison.
Bytes data(size_t n) {
  Bytes b(n);
  for (size_t k = 0; k < n; ++k) b[k] = static_cast<uint8_t>(k * 7 + 1);
  return b;
}

TEST(WaveLoader, ReadsFormatAndData) {
  struct Case {
    const char* what;
    Bytes file;
    WaveFormat format;
    size_t dataBytes;
  };
  const WaveFormat mono16 = pcm16Format(44100, 1);
  WaveFormat stereo8 = {1, 2, 22050, 44100, 2, 8};
  // In the trailing-partial-frame case, 9 bytes of mono 16-bit data hold four 2-byte frames, so 8
  // bytes are kept.
  const Case cases[] = {
      {"16-bit mono", riff({{"fmt ", fmtBody(1, 1, 44100, 16)}, {"data", data(100)}}), mono16, 100},
      {"8-bit stereo", riff({{"fmt ", fmtBody(1, 2, 22050, 8)}, {"data", data(64)}}), stereo8, 64},
      {"fmt chunk with extra bytes", riff({{"fmt ", fmtBody(1, 1, 44100, 16, 2)}, {"data", data(10)}}), mono16, 10},
      {"odd fmt chunk, padded", riff({{"fmt ", fmtBody(1, 1, 44100, 16, 3)}, {"data", data(10)}}), mono16, 10},
      {"chunks before data are skipped, odd ones with their pad byte",
       riff({{"fmt ", fmtBody(1, 1, 44100, 16)}, {"LIST", data(5)}, {"fact", data(4)}, {"data", data(8)}}), mono16, 8},
      {"a trailing partial frame is dropped", riff({{"fmt ", fmtBody(1, 1, 44100, 16)}, {"data", data(9)}}), mono16, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WaveLoad load = parseWave(c.file);
    ASSERT_TRUE(load.wave) << load.error;
    const WaveFormat& f = load.wave->format;
    EXPECT_EQ(f.formatTag, c.format.formatTag);
    EXPECT_EQ(f.channels, c.format.channels);
    EXPECT_EQ(f.sampleRate, c.format.sampleRate);
    EXPECT_EQ(f.blockAlign, c.format.blockAlign);
    EXPECT_EQ(f.bitsPerSample, c.format.bitsPerSample);
    const Bytes expected = data(c.dataBytes);
    EXPECT_EQ(load.wave->data, expected);
  }
}

TEST(WaveLoader, DamagedFilesGiveNoSound) {
  const Bytes goodFmt = fmtBody(1, 1, 44100, 16);
  struct Case {
    const char* what;
    Bytes file;
  };
  // Each case breaks one thing in an otherwise valid file. For example, stereo 16-bit needs 4
  // bytes a frame and gets 3, and an alignment argument of 0 writes a zero block alignment.
  const Case cases[] = {
      {"empty", {}},
      {"header cut short", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A'}},
      {"not RIFF", riff({{"fmt ", goodFmt}, {"data", data(8)}}, "AVI ")},
      {"first chunk is not fmt", riff({{"data", data(8)}, {"fmt ", goodFmt}})},
      {"fmt shorter than 16 bytes", riff({{"fmt ", Bytes(goodFmt.begin(), goodFmt.begin() + 14)}, {"data", data(8)}})},
      {"fmt size past the end", riff({{"fmt ", goodFmt, 4000}})},
      {"chunk size past the end", riff({{"fmt ", goodFmt}, {"LIST", data(6), 0x7FFFFFF0}, {"data", data(8)}})},
      {"chunk size near 4 GiB", riff({{"fmt ", goodFmt}, {"LIST", data(6), 0xFFFFFFFF}, {"data", data(8)}})},
      {"data chunk larger than the file", riff({{"fmt ", goodFmt}, {"data", data(8), 9000}})},
      {"no data chunk", riff({{"fmt ", goodFmt}, {"LIST", data(8)}})},
      {"empty data chunk", riff({{"fmt ", goodFmt}, {"data", {}}})},
      {"data shorter than one frame", riff({{"fmt ", fmtBody(1, 2, 44100, 16)}, {"data", data(3)}})},
      {"float samples", riff({{"fmt ", fmtBody(3, 1, 44100, 32)}, {"data", data(8)}})},
      {"24-bit samples", riff({{"fmt ", fmtBody(1, 1, 44100, 24)}, {"data", data(9)}})},
      {"three channels", riff({{"fmt ", fmtBody(1, 3, 44100, 16)}, {"data", data(12)}})},
      {"no channels", riff({{"fmt ", fmtBody(1, 0, 44100, 16)}, {"data", data(12)}})},
      {"block alignment that lies", riff({{"fmt ", fmtBody(1, 1, 44100, 16, 0, 0)}, {"data", data(8)}})},
      {"sample rate 0", riff({{"fmt ", fmtBody(1, 1, 0, 16)}, {"data", data(8)}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WaveLoad load = parseWave(c.file);
    EXPECT_FALSE(load.wave);
    EXPECT_FALSE(load.error.empty());
  }
}

// Every prefix of a good file (a file cut off while being written) is either refused or,
// once the data chunk is whole, read in full; nothing is read beyond the prefix.
TEST(WaveLoader, TruncatedFilesNeverReadPastTheirEnd) {
  // The fmt chunk is 18 bytes and LIST is 5 (padded to 6), so the cut positions cross both of
  // them. The data chunk is last, so every shorter prefix cuts into it.
  const Bytes file = riff({{"fmt ", fmtBody(1, 1, 44100, 16, 2)}, {"LIST", data(5)}, {"data", data(40)}});
  for (size_t n = 0; n < file.size(); ++n) {
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    const WaveLoad load = parseWave(cut);
    EXPECT_FALSE(load.wave) << "prefix of " << n << " bytes";
  }
  EXPECT_TRUE(parseWave(file).wave);
}

// The samples include both int16 extremes, and each is read back as a little-endian pair of bytes.
TEST(WaveLoader, WrittenFilesReadBack) {
  test::TempDir dir;
  const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
  ASSERT_TRUE(writeWaveFile(dir / "x.wav", pcm16Format(22050, 1), samples));
  const WaveLoad load = loadWaveFile(dir / "x.wav");
  ASSERT_TRUE(load.wave) << load.error;
  EXPECT_EQ(load.wave->format.sampleRate, 22050u);
  ASSERT_EQ(load.wave->frames(), samples.size());
  for (size_t k = 0; k < samples.size(); ++k) {
    const auto* p = &load.wave->data[2 * k];
    EXPECT_EQ(static_cast<int16_t>(p[0] | (p[1] << 8)), samples[k]);
  }
  // A file that does not exist gives no wave.
  EXPECT_FALSE(loadWaveFile(dir / "missing.wav").wave);
}

}  // namespace
}  // namespace fizz
