// signupdate: makes the signing key pair and signs update archives.
//
//   signupdate keygen SECRET PUBLIC   writes a new secret key (base64 of 64 bytes, mode
//                                     0600) and its public key (base64 of 32 bytes, the
//                                     game's "update/update.pub")
//   signupdate sign SECRET ARCHIVE    writes ARCHIVE.sig (base64 of the 64-byte signature)
//
// The secret key is kept outside the repository; the repository holds only the test pair
// under tests/update/keys/.
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "signature.h"

namespace {

bool writeFile(const std::string& path, const std::string& text, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && ok;
}

int fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "signupdate: %s %s\n", what, path.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (sodium_init() < 0) return 1;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "keygen" && argc == 4) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const std::string secret = fizzupdate::encodeBase64({reinterpret_cast<char*>(sk), sizeof sk}) + "\n";
    const std::string pub = fizzupdate::encodeBase64({reinterpret_cast<char*>(pk), sizeof pk}) + "\n";
    sodium_memzero(sk, sizeof sk);
    if (!writeFile(argv[2], secret, 0600)) return fail("cannot write", argv[2]);
    if (!writeFile(argv[3], pub, 0644)) return fail("cannot write", argv[3]);
    return 0;
  }
  if (command == "sign" && argc == 4) {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto secret = fizzupdate::decodeBase64(text, crypto_sign_SECRETKEYBYTES);
    if (!secret) return fail("not a secret key:", argv[2]);
    const std::string sig = fizzupdate::signFile(argv[3], *secret);
    if (sig.empty()) return fail("cannot read", argv[3]);
    const std::string out = std::string(argv[3]) + ".sig";
    if (!writeFile(out, fizzupdate::encodeBase64(sig) + "\n", 0644)) return fail("cannot write", out);
    return 0;
  }
  std::fprintf(stderr, "usage: signupdate keygen SECRET PUBLIC | signupdate sign SECRET ARCHIVE\n");
  return 2;
}
