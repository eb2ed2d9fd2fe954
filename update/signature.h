// Update signatures: a detached Ed25519 signature over the whole archive, kept as base64
// text ("upd.zip.sig"), checked against the public key the installed game ships
// ("update/update.pub", base64 of 32 bytes). Key and signature files may end with a line
// break; any other stray character makes them unreadable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fizzupdate {

// Decoded bytes of base64 text that must come to exactly `size` bytes.
std::optional<std::string> decodeBase64(std::string_view text, size_t size);
std::string encodeBase64(std::string_view bytes);

// The archive's bytes signed by the holder of `publicKey` (32 raw bytes)?
bool signatureMatches(const std::filesystem::path& archive, const std::string& signature,
                      const std::string& publicKey);

// For the signing tool: the 64-byte secret key's signature of a file ("" when unreadable).
std::string signFile(const std::filesystem::path& file, const std::string& secretKey);

}  // namespace fizzupdate
