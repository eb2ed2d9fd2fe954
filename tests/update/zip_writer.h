// Writes ZIP archives for the updater's tests, byte by byte, so that a test can make
// exactly the archive a hostile server would send: any name, any Unix file type in the
// external attributes, and a declared size that is not the size of the data. Entries are
// stored uncompressed; a declared size above 4 GiB gets its ZIP64 field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace updatetest {

struct ZipEntry {
  std::string name;
  std::string data;
  uint32_t mode = 0100644;         // Unix type and permission bits
  uint64_t declared = UINT64_MAX;  // the uncompressed size to declare; UINT64_MAX: the data's
};

inline uint32_t crc32Of(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : data) {
    crc ^= ch;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string makeZip(const std::vector<ZipEntry>& entries) {
  std::string out, central;
  const auto put = [](std::string& s, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  for (const ZipEntry& e : entries) {
    const uint64_t size = e.declared == UINT64_MAX ? e.data.size() : e.declared;
    const bool zip64 = size >= 0xFFFFFFFFu;
    std::string extra;
    if (zip64) {
      put(extra, 0x0001, 2);
      put(extra, 8, 2);
      put(extra, size, 8);
    }
    const uint32_t crc = crc32Of(e.data);
    const uint64_t offset = out.size();
    const auto common = [&](std::string& s) {
      put(s, zip64 ? 45 : 20, 2);  // version needed
      put(s, 0, 2);                // flags
      put(s, 0, 2);                // stored
      put(s, 0, 2);                // time
      put(s, 0x21, 2);             // date: 1980-01-01
      put(s, crc, 4);
      put(s, e.data.size(), 4);
      put(s, zip64 ? 0xFFFFFFFFu : size, 4);
      put(s, e.name.size(), 2);
      put(s, extra.size(), 2);
    };
    put(out, 0x04034b50, 4);
    common(out);
    out += e.name + extra + e.data;
    put(central, 0x02014b50, 4);
    put(central, (3 << 8) | 45, 2);  // made by Unix
    common(central);
    put(central, 0, 2);  // comment
    put(central, 0, 2);  // disk
    put(central, 0, 2);  // internal attributes
    put(central, static_cast<uint64_t>(e.mode) << 16, 4);
    put(central, offset, 4);
    central += e.name + extra;
  }
  const uint64_t at = out.size();
  out += central;
  put(out, 0x06054b50, 4);
  put(out, 0, 2);
  put(out, 0, 2);
  put(out, entries.size(), 2);
  put(out, entries.size(), 2);
  put(out, central.size(), 4);
  put(out, at, 4);
  put(out, 0, 2);
  return out;
}

}  // namespace updatetest
