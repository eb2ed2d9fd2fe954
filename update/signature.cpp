/*
 * Wraps libsodium for update signatures: base64 in the original padded variant, plus detached
 * Ed25519 signing and checking over a whole file read through a read-only memory mapping. Every
 * entry point first makes sure sodium_init has succeeded once, and returns nullopt, an empty
 * string or false when it has not.
 */
#include "signature.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fizzupdate {

namespace {

// The whole file mapped for reading (Ed25519 signs the message in one piece).
class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // Only regular, non-empty files are mapped, and the mapping stays valid after the descriptor
    // is closed. Otherwise data() stays null, which signatureMatches turns into false and signFile
    // into an empty string.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        data_ = static_cast<const unsigned char*>(p);
        size_ = static_cast<size_t>(st.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

bool sodiumReady() {
  // As a function-local static, sodium_init runs once and its result is reused on every later
  // call.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text, size_t size) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (!sodiumReady() || text.empty()) return std::nullopt;
  // Leaves room for three extra bytes; anything that decodes to another length is refused below.
  std::string out(size + 3, '\0');
  size_t length = 0;
  const char* end = nullptr;
  // With no ignore characters, parsing stops at any character that is not base64, and the end
  // check then refuses the text; a 32-byte key is 44 characters with one '=' of padding.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size() || length != size)
    return std::nullopt;
  out.resize(length);
  return out;
}

std::string encodeBase64(std::string_view bytes) {
  if (!sodiumReady()) return {};
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  // For example, 64 bytes give an encoded length of 89 including the terminating zero, which
  // leaves 88 characters.
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

bool signatureMatches(const std::filesystem::path& archive, const std::string& signature,
                      const std::string& publicKey) {
  // Inputs of the wrong length are refused before the file is opened.
  if (!sodiumReady() || signature.size() != crypto_sign_BYTES ||
      publicKey.size() != crypto_sign_PUBLICKEYBYTES)
    return false;
  const MappedFile file(archive);
  if (!file.data()) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()), file.data(),
                                     file.size(),
                                     reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
}

std::string signFile(const std::filesystem::path& file, const std::string& secretKey) {
  if (!sodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES) return {};
  const MappedFile mapped(file);
  if (!mapped.data()) return {};
  std::string sig(crypto_sign_BYTES, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr, mapped.data(), mapped.size(),
                       reinterpret_cast<const unsigned char*>(secretKey.data()));
  return sig;
}

}  // namespace fizzupdate
