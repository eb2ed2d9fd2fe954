/*
 * Runs the shortcut finder for one level on a worker thread and prints its results as JSON lines
 * on stdout. runSearch reads the level, makes the output folder when one is asked for, and points
 * the signal handler at the progress's cancel flag so SIGINT or SIGTERM ask the search to stop.
 * While the worker runs, the main thread polls the shared progress counters every 100 ms and
 * prints status lines on stderr. Afterwards it prints one line per best solution, one for the
 * fewest-object solution, one per stock item and a closing totals line, writing each reported
 * solution to the folder through Writer. Exit is 2 on an unreadable level, a folder it cannot
 * make, a failed search or any failed write, else 0.
 */
#include "search_report.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "base/text.h"
#include "editor/palette.h"
#include "level/map_file.h"
#include "shell/level_search.h"

namespace fizz {

namespace {

// Set only while a search runs, so the handler stores into the running search's flag and does
// nothing otherwise.
std::atomic<bool>* stopFlag = nullptr;

// Handler for SIGINT and SIGTERM: it only stores true into the atomic, asking searchLevel to
// cancel instead of ending the process.
extern "C" void stopSearch(int) {
  if (stopFlag) stopFlag->store(true);
}

std::string jsonString(std::string_view s) {
  std::string out(1, '"');
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

// A file name from an item's label: "Circle piston" gives "circle-piston".
std::string fileWord(std::string_view item) {
  std::string word;
  for (char ch : toLower(paletteLabel(item))) {
    // Each run of other characters becomes one hyphen, never a leading one; trailing hyphens are
    // dropped below, and an empty result becomes "item".
    const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
    if (keep) word += ch;
    else if (!word.empty() && word.back() != '-') word += '-';
  }
  while (!word.empty() && word.back() == '-') word.pop_back();
  return word.empty() ? "item" : word;
}

class Writer {
 public:
  explicit Writer(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // Writes the solution as name and gives its path as JSON ("null" without a folder).
  std::string file(const FoundSolution& s, const std::string& name) {
    if (folder_.empty()) return "null";
    const std::filesystem::path path = folder_ / (name + ".physm");
    // The last two characters of the solution text are left out of the file.
    if (!writeTextFile(path, s.text.substr(0, s.text.size() - 2), true)) {
      std::fprintf(stderr, "fizzsim: cannot write %s\n", path.c_str());
      // A failed write is remembered so runSearch exits 2, while the line still prints with a null
      // file.
      failed_ = true;
      return "null";
    }
    return jsonString(path.string());
  }
  bool failed() const { return failed_; }

 private:
  std::filesystem::path folder_;
  bool failed_ = false;
};

std::string solutionJson(const FoundSolution& s, const std::string& file, uint64_t seed) {
  std::string out = "\"file\":";
  out += file;
  out += ",\"try\":";
  out += std::to_string(s.index);
  out += ",\"items\":[";
  for (size_t k = 0; k < s.items.size(); ++k) {
    if (k > 0) out += ',';
    out += jsonString(s.items[k]);
  }
  out += "],\"seed\":";
  out += std::to_string(seed);
  out += ",\"result\":";
  out += s.run.summary;
  return out;
}

}  // namespace

int runSearch(const std::string& level, long tries, uint64_t seed, int jobs, const std::string& out) {
  std::string error;
  const auto text = readMapFile(level, error);
  if (!text) {
    std::fprintf(stderr, "fizzsim: %s\n", error.c_str());
    return 2;
  }
  if (!out.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec || !std::filesystem::is_directory(out)) {
      std::fprintf(stderr, "fizzsim: cannot make the folder %s\n", out.c_str());
      return 2;
    }
  }
  SearchOptions options;
  options.tries = tries;
  options.seed = seed;
  options.jobs = jobs;
  SearchProgress progress;
  stopFlag = &progress.cancel;
  std::signal(SIGINT, stopSearch);
  std::signal(SIGTERM, stopSearch);

  SearchReport report;
  std::atomic<bool> finished{false};
  // report and finished are shared with the main thread; report is read only after join.
  std::thread worker([&] {
    report = searchLevel(*text, level, options, progress);
    finished = true;
  });
  const auto started = std::chrono::steady_clock::now();
  long shown = -1;
  while (!finished) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long done = progress.done;
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A line shows when the count changed and either all tries are done or the elapsed time falls
    // in the first tenth of a whole second: at 3.05 s, 30 % 10 is 0 and it prints; at 3.25 s, 32 %
    // 10 is 2 and it does not.
    if (done != shown && (done == tries || static_cast<long>(seconds * 10) % 10 == 0)) {
      std::fprintf(stderr, "fizzsim: search %ld/%ld tries, %ld completed (%.0f s)\n", done, tries, progress.completed.load(),
                   seconds);
      shown = done;
    }
  }
  worker.join();
  // Signals go back to their defaults only once the worker has ended, and stopFlag is cleared so a
  // later signal cannot reach the progress that leaves scope.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  stopFlag = nullptr;
  if (!report.ok) {
    std::fprintf(stderr, "fizzsim: %s: %s\n", level.c_str(), report.error.c_str());
    return 2;
  }

  // Without --out the path is empty and every file() call returns null without writing.
  Writer writer{out.empty() ? std::filesystem::path() : std::filesystem::path(out)};
  for (size_t k = 0; k < report.best.size(); ++k) {
    const FoundSolution& s = report.best[k];
    // Ranks count from 1, so the files are best1.physm, best2.physm and so on.
    std::printf("{\"best\":%zu,%s}\n", k + 1, solutionJson(s, writer.file(s, "best" + std::to_string(k + 1)), seed).c_str());
  }
  if (report.fewest)
    std::printf("{\"fewest\":%d,%s}\n", report.fewest->run.objects,
                solutionJson(*report.fewest, writer.file(*report.fewest, "fewest"), seed).c_str());
  for (const ItemReport& item : report.items) {
    std::string line = "{\"item\":";
    line += jsonString(item.item);
    line += ",\"stock\":";
    line += std::to_string(item.stock);
    line += ",\"usedincompleted\":";
    line += std::to_string(item.usedInCompleted);
    line += ",\"goldwithout\":";
    // True only when a solution without this item was found and its run is all gold.
    line += item.bestWithout && allGold(item.bestWithout->run) ? "true" : "false";
    line += ",\"without\":";
    if (item.bestWithout) {
      line += '{';
      line += solutionJson(*item.bestWithout, writer.file(*item.bestWithout, "without-" + fileWord(item.item)), seed);
      line += '}';
    } else
      line += "null";
    std::printf("%s}\n", line.c_str());
  }
  char share[32];
  // Formatted to four decimals beforehand so the totals line can splice it in as a bare JSON
  // number.
  std::snprintf(share, sizeof share, "%.4f", report.share());
  // fewestobjects falls back to null when no fewest solution exists, and gold to false when no
  // best solution exists.
  std::printf("{\"tries\":%ld,\"completed\":%ld,\"share\":%s,\"refused\":%ld,\"frames\":%ld,\"seed\":%llu,\"cancelled\":%s,"
              "\"fewestobjects\":%s,\"gold\":%s}\n",
              report.tries, report.completed, share, report.refused, report.frameLimit,
              static_cast<unsigned long long>(seed), report.cancelled ? "true" : "false",
              report.fewest ? std::to_string(report.fewest->run.objects).c_str() : "null",
              !report.best.empty() && allGold(report.best.front().run) ? "true" : "false");
  // Flushed so every JSON line is out before the exit code is returned.
  std::fflush(stdout);
  return writer.failed() ? 2 : 0;
}

}  // namespace fizz
