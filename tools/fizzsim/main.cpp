// fizzsim: runs the game core headless. Loads a level through the game's own reader (or,
// with --boot, starts exactly as the game starts), plays frames and prints JSON lines:
// trace lines of the chosen tables every K frames, then one summary line. With --input or
// --boot, frames run through the window's own loop turn on a fake clock and every frame
// is drawn; a script delivers mouse, key and window events before the frames it names. Exit 0 on a finished run, 2 on bad arguments or an unreadable
// level, with a one-line message on stderr. With --png OUT --at FRAME the frame FRAME
// (counted from 0) is drawn by the game's renderer at --width x --height and written as a
// PNG; the pictures come from the "gfx" folder beside the program. Requests to the level
// server (FIZZMARSH_SERVER) are answered deterministically: each loop turn ends by waiting
// for the requests it started, so an answer shows at the frame after its request.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "online/browser.h"
#include "online/news.h"
#include "online/online_state.h"
#include "online/upload.h"
#include "level/map_file.h"
#include "shell/screens.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "input_script.h"
#include "base/paths.h"
#include "base/text.h"
#include "editor/solution.h"
#include "editor/write_rules.h"
#include "game.h"
#include "shell/level_commands.h"
#include "render/sprites.h"
#include "render/surface.h"
#include "shell/frame_loop.h"
#include "shell/fake_host.h"
#include "shell/modes.h"
#include "shell/level_search.h"
#include "search_report.h"
#include "trace.h"

namespace {

struct Options {
  std::string level;
  std::string solution;
  fizz::Mode mode = fizz::Mode::Game;
  long frames = 0;
  bool untilComplete = false;
  uint64_t seed = 1;
  bool traceDots = false, tracePlatforms = false, traceWires = false, traceSounds = false;
  bool traceUi = false, traceControls = false;
  bool boot = false, record = false, help = false, version = false;
  std::string input, save;
  long every = 1;
  std::string png;
  long at = -1;
  int width = 1024, height = 768;
  long search = -1;     // tries of the shortcut finder; -1 = no search
  int jobs = 0;
  std::string out;      // where the finder writes its solutions
  bool seedGiven = false;
};

constexpr const char* kHelp =
    "usage: fizzsim LEVEL.physm|--boot [options]\n"
    "  --boot                start as the game starts (main menu), no level\n"
    "  --input SCRIPT        deliver the script's events before the frames it names\n"
    "  --frames N            run N frames (--until-complete: until the level is solved)\n"
    "  --mode MODE           game, gameedit, mapedit or menu (with a level)\n"
    "  --solution FILE       add the player's objects from FILE\n"
    "  --trace dots|platforms|wires|sounds|ui|controls|all, --every K\n"
    "  --png OUT --at FRAME  write frame FRAME as a PNG (--width, --height)\n"
    "  --save FILE, --record, --seed N\n"
    "  --search N [--seed S] [--jobs J] [--out DIR]\n"
    "                        try N solutions drawn from the level's stock; print the share that\n"
    "                        completes and the best found (JSON lines), write them to DIR\n"
    "  --help, --version\n"
    "  Online answers are deterministic: each loop turn ends by waiting for the server requests it\n"
    "  started (within their own time limits), so an answer shows at the frame after its request.\n";

// The fake clock runs far ahead of the network, so the requests a turn started are waited
// for (each within its own time limits) and their answers taken before the next turn: a
// script sees an answer at the frame after its request, every run alike.
void settleRequests(fizz::Game& game, uint32_t now) {
  const fizz::HttpLimits& limits = game.online.limits;
  for (int i = 0; i < 16 && game.online.asker != fizz::Asker::None; ++i) {
    game.online.requests->wait(limits.connectMs + limits.totalMs + 1000);
    fizz::pollOnline(game);
    fizz::runBrowser(game, now);
  }
  fizz::waitForUpload(game);
  fizz::pollLevelUpload(game);
}

int fail(const std::string& message) {
  std::fprintf(stderr, "fizzsim: %s\n", message.c_str());
  return 2;
}

std::optional<long> number(const char* text, long lo, long hi) {
  const auto v = fizz::parseInteger(text ? text : "", lo, hi);
  if (!v) return std::nullopt;
  return static_cast<long>(*v);
}

// Parses argv into o; returns an error message, or "" when all is well.
std::string parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    auto need = [&](const char* what) -> const char* {
      if (!next) return nullptr;
      ++i;
      (void)what;
      return next;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--boot") {
      o.boot = true;
    } else if (a == "--record") {
      o.record = true;
    } else if (a == "--search" || a == "--jobs") {
      const auto n = number(need("number"), a == "--jobs" ? 1 : 0, a == "--jobs" ? 256 : 100000000L);
      if (!n) return a + " needs a whole number in range";
      if (a == "--search") o.search = *n;
      else o.jobs = static_cast<int>(*n);
    } else if (a == "--out") {
      const char* v = need("folder");
      if (!v) return "--out needs a folder";
      o.out = v;
    } else if (a == "--input" || a == "--save") {
      const char* v = need("file");
      if (!v) return a + " needs a file";
      (a == "--input" ? o.input : o.save) = v;
    } else if (a == "--solution") {
      const char* v = need("file");
      if (!v) return "--solution needs a file";
      o.solution = v;
    } else if (a == "--mode") {
      const char* v = need("mode");
      if (!v) return "--mode needs game, gameedit, mapedit or menu";
      const auto mode = fizz::modeFromName(v);
      if (!mode || !(fizz::isPlayMode(*mode) || *mode == fizz::Mode::Menu))
        return "--mode must be game, gameedit, mapedit or menu";
      o.mode = *mode;
    } else if (a == "--frames" || a == "--every" || a == "--at" || a == "--seed" || a == "--width" ||
               a == "--height") {
      const char* v = need("number");
      const auto n = number(v, a == "--every" || a == "--width" || a == "--height" ? 1 : 0,
                            a == "--seed" ? 0x7FFFFFFFFFFFFFFFL : a == "--width" || a == "--height" ? 16384 : 100000000L);
      if (!n) return a + " needs a whole number in range";
      if (a == "--frames") o.frames = *n;
      else if (a == "--every") o.every = *n;
      else if (a == "--at") o.at = *n;
      else if (a == "--seed") {
        o.seed = static_cast<uint64_t>(*n);
        o.seedGiven = true;
      }
      else if (a == "--width") o.width = static_cast<int>(*n);
      else o.height = static_cast<int>(*n);
    } else if (a == "--until-complete") {
      o.untilComplete = true;
    } else if (a == "--trace") {
      const char* v = need("tables");
      if (!v) return "--trace needs dots, platforms, wires, sounds, ui, controls or all";
      const std::string t = v;
      if (t == "dots") o.traceDots = true;
      else if (t == "platforms") o.tracePlatforms = true;
      else if (t == "wires") o.traceWires = true;
      else if (t == "sounds") o.traceSounds = true;
      else if (t == "ui") o.traceUi = true;
      else if (t == "controls") o.traceControls = true;
      else if (t == "all")
        o.traceDots = o.tracePlatforms = o.traceWires = o.traceSounds = o.traceUi = o.traceControls = true;
      else return "--trace must be dots, platforms, wires, sounds, ui, controls or all";
    } else if (a == "--png") {
      const char* v = need("file");
      if (!v) return "--png needs a file";
      o.png = v;
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else if (o.level.empty()) {
      o.level = a;
    } else {
      return "more than one level given: " + a;
    }
  }
  if (o.help || o.version) return "";
  if (o.boot && !o.level.empty()) return "--boot starts the game without a level: drop " + o.level;
  if (!o.boot && o.level.empty())
    return "usage: fizzsim LEVEL.physm|--boot [--frames N] [--trace dots|platforms|wires|sounds|ui|controls|all] ...";
  if (!o.png.empty() && o.at < 0) return "--png needs --at FRAME";
  if (o.search >= 0) {
    if (o.boot) return "--search needs a level, not --boot";
    if (!o.solution.empty() || !o.input.empty() || !o.png.empty() || !o.save.empty() || o.record || o.frames > 0 ||
        o.untilComplete || o.mode != fizz::Mode::Game || o.traceDots || o.tracePlatforms || o.traceWires ||
        o.traceSounds || o.traceUi || o.traceControls)
      return "--search takes only --seed, --jobs and --out";
  } else if (o.jobs > 0 || !o.out.empty()) {
    return "--jobs and --out go with --search";
  }
  return "";
}

void traceLine(const fizz::Game& game, const fizz::FakeHost& host, const Options& o, long frame,
               std::vector<fizz::SoundRequest>& sounds) {
  std::string line = "{\"frame\":" + std::to_string(frame);
  const auto member = [&line](const std::string& json) {
    line += ',';
    line += json;
  };
  if (o.traceDots) member(fizz::dotsJson(game));
  if (o.tracePlatforms) member(fizz::platformsJson(game));
  if (o.traceWires) member(fizz::wiresJson(game));
  if (o.traceSounds) member(fizz::soundsJson(sounds));
  if (o.traceUi) member(fizz::uiJson(game, host.opened, host.width, host.height));
  if (o.traceControls) member(fizz::controlsJson(game));
  sounds.clear();
  line += '}';
  std::puts(line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const std::string err = parse(argc, argv, o); !err.empty()) return fail(err);
  if (o.help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (o.version) {
    std::printf("fizzsim %d\n", fizz::kGameVersion);
    return 0;
  }
  if (o.search >= 0) return fizz::runSearch(o.level, o.search, o.seed, o.jobs, o.out);
  std::vector<fizz::ScriptLine> script;
  if (!o.input.empty()) {
    std::string err;
    if (!fizz::readInputScript(o.input, script, err)) return fail(err);
  }
  const bool interactive = o.boot || !o.input.empty();

  auto game = std::make_unique<fizz::Game>();
  game->folders.app = fizz::appFolder();
  game->folders.user = fizz::userFolder();
  fizz::FakeHost host;
  host.width = o.width;
  host.height = o.height;
  host.screen = o.height;
  // The bank plays on a device that only remembers: the sound rules run as in the game,
  // and every request of a frame can be traced.
  game->audio.logRequests = true;
  std::unique_ptr<fizz::SettingsStore> store;

  if (o.boot) {
    store = std::make_unique<fizz::SettingsStore>(fizz::settingsFile());
    fizz::startGame(*game, host, *store, o.seed);
  } else {
    fizz::seedGenerators(*game, o.seed);
    game->view.drawwidth = o.width;
    game->view.drawheight = o.height;
    game->view.screenheight = o.height;
    game->loop.mode = fizz::Mode::Menu;
    // No settings are read without --boot; the level server is still the one named.
    game->online.server = fizz::serverAddress("", std::getenv("FIZZMARSH_SERVER"));
    const fizz::LoadReport report = fizz::loadLevel(*game, o.level);
    if (!report.ok) return fail(report.error);
    for (const std::string& s : report.skipped) std::fprintf(stderr, "fizzsim: %s: %s\n", o.level.c_str(), s.c_str());
    for (const std::string& s : report.goals) std::fprintf(stderr, "fizzsim: %s: %s\n", o.level.c_str(), s.c_str());
    fizz::openSoundBank(*game, host.sounds);
    if (interactive) {
      fizz::useGameFonts(game->folders.app);
      fizz::buildScreens(*game, host);
    }
    fizz::enterRunMode(*game, o.mode);
    if (!o.solution.empty()) {
      // The player's rows go in after the mode is entered, so they take from the stock
      // the mode filled, as placing them by hand would.
      std::string error;
      const auto text = fizz::readMapFile(o.solution, error);
      if (!text) return fail(error);
      if (const std::string why = fizz::placeSolution(*game, *text); !why.empty()) return fail(o.solution + ": " + why);
    }
  }
  game->campaign.keepRecords = o.record;
  std::vector<fizz::SoundRequest> sounds = fizz::takeSoundRequests(*game);

  const bool tracing = o.traceDots || o.tracePlatforms || o.traceWires || o.traceSounds || o.traceUi || o.traceControls;
  long limit = o.frames > 0 || !o.untilComplete ? o.frames : 30000;
  const bool picture = !o.png.empty();
  if (picture) {
    // The picture is drawn by the game's own renderer with the asset folder's pictures
    // and font; the frames just before it are drawn too, so the static layer is in use as
    // it would be on screen.
    fizz::useGameFonts(game->folders.app);
    limit = std::max(limit, o.at + 1);
  }
  if (tracing) traceLine(*game, host, o, 0, sounds);
  game->settings.writes.clear();
  long frame = 0;
  bool completed = false;
  bool pictured = false;
  double clock = host.now;  // ms; fast speed's frames stand for less than a millisecond's step
  if (interactive) {
    // The window's own loop turn on a fake clock: each turn is due after the interval of
    // the speed, and runs one frame (four at fast speed), the last one drawn.
    if (o.boot) fizz::enterLoop(*game, host);
    settleRequests(*game, host.now);
    game->loop.lasttick = host.now;
    size_t next = 0;
    // A script plays on past the completion (the tally, its buttons) unless told to stop.
    while (frame < limit && !(completed && o.untilComplete) && !game->loop.exitrequested) {
      std::string err;
      if (!fizz::deliverInput(*game, host, o.input, script, next, frame, err)) return fail(err);
      host.now += static_cast<uint32_t>(game->loop.frameinterval);
      const int ran = fizz::loopTurn(*game, host);
      settleRequests(*game, host.now);
      fizz::releasePressedKeys(host);
      // A minimised window runs no frames (the game drops them), yet each of its turns uses
      // up one of the run's frames: nobody brings the window back in a scripted run, and a
      // run ends within its frames whatever the game asked of the host.
      const int passed = ran == 0 && host.minimised() ? 1 : ran;
      if (passed == 0) continue;
      host.sounds.advance(game->loop.frameinterval / 1000.0);
      for (auto& r : fizz::takeSoundRequests(*game)) sounds.push_back(std::move(r));
      const long before = frame;
      frame += passed;
      completed = completed || game->loop.levelcomplete != 0;
      if (picture && !pictured && frame > o.at) {
        if (!game->render.window.savePng(o.png)) return fail("cannot write the picture " + o.png);
        pictured = true;
      }
      if (tracing && frame / o.every != before / o.every) {
        traceLine(*game, host, o, frame, sounds);
        game->settings.writes.clear();
      }
    }
  } else {
    while (frame < limit && !completed) {
      // Headless frames simulate everything and draw nothing, except the pictured one.
      const bool draw = picture && frame >= o.at - 2 && frame <= o.at;
      fizz::runHeadlessFrame(*game, host, clock, draw);
      if (picture && frame == o.at) {
        if (!game->render.window.savePng(o.png)) return fail("cannot write the picture " + o.png);
        pictured = true;
      }
      for (auto& r : fizz::takeSoundRequests(*game)) sounds.push_back(std::move(r));
      ++frame;
      completed = game->loop.levelcomplete != 0;
      if (tracing && frame % o.every == 0) {
        traceLine(*game, host, o, frame, sounds);
        game->settings.writes.clear();
      }
    }
  }
  if (picture && !pictured) return fail("the level was complete before frame " + std::to_string(o.at) + ": no picture");
  if (!o.save.empty() && !fizz::writeLevel(*game, o.save, fizz::authorWriteRules())) return fail("cannot write the level " + o.save);
  std::puts(fizz::summaryJson(*game, completed, frame).c_str());
  return 0;
}
