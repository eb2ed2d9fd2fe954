// fizzsim --search: runs the shortcut finder on a level and prints what it found as JSON
// lines, progress on stderr; Ctrl+C (or SIGTERM) stops it early with what it has.
#pragma once

#include <cstdint>
#include <string>

namespace fizz {

// Exit status: 0 after a search (cancelled or not), 2 when the level cannot be read or the
// folder cannot be written.
int runSearch(const std::string& level, long tries, uint64_t seed, int jobs, const std::string& out);

}  // namespace fizz
