// The updater's downloads: one HTTP GET at a time, bounded in every direction a server can
// misbehave. Only http and https are spoken and redirects are not followed. The answer
// must be a 200 with a Content-Length; the body must be exactly that long and at most
// `maxBytes` (checked while it arrives, since a server may announce one size and send
// another); the connection must be made within `connectMs` and no more than `idleMs` may
// pass without a byte. Every failure is one short phrase in `error`, written to end the
// sentence "The update was not installed: ...".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace fizzupdate {

struct DownloadLimits {
  long connectMs = 10000;
  long idleMs = 30000;
  uint64_t maxBytes = uint64_t{256} << 20;
};

// Called as bytes arrive (received counts what really came, total is the announced size)
// and at least once a second while waiting; returning false cancels the download.
using ProgressFn = std::function<bool(uint64_t received, uint64_t total)>;

// Saves the body to `file` (created afresh, never through a link); on any failure the
// partial file is removed.
bool downloadFile(const std::string& url, const std::filesystem::path& file, const DownloadLimits& limits,
                  const ProgressFn& progress, std::string& error);
// Keeps the body in memory (small answers such as the signature).
bool downloadText(const std::string& url, const DownloadLimits& limits, const ProgressFn& progress,
                  std::string& body, std::string& error);

}  // namespace fizzupdate
