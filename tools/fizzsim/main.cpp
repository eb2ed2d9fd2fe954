// fizzsim: runs the game core headless. Loads a level through the game's own reader,
// plays frames and prints JSON lines: trace lines of the chosen tables every K frames,
// then one summary line. Exit 0 on a finished run, 2 on bad arguments or an unreadable
// level, with a one-line message on stderr. With --png OUT --at FRAME the frame FRAME
// (counted from 0) is drawn by the game's renderer at --width x --height and written as a
// PNG; the pictures come from the "gfx" folder beside the program.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "base/paths.h"
#include "base/text.h"
#include "game.h"
#include "shell/level_commands.h"
#include "render/sprites.h"
#include "render/surface.h"
#include "shell/frame_loop.h"
#include "shell/fake_host.h"
#include "shell/modes.h"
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
  long every = 1;
  std::string png;
  long at = -1;
  int width = 1024, height = 768;
};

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
    if (a == "--solution") {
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
      else if (a == "--seed") o.seed = static_cast<uint64_t>(*n);
      else if (a == "--width") o.width = static_cast<int>(*n);
      else o.height = static_cast<int>(*n);
    } else if (a == "--until-complete") {
      o.untilComplete = true;
    } else if (a == "--trace") {
      const char* v = need("tables");
      if (!v) return "--trace needs dots, platforms, wires, sounds or all";
      const std::string t = v;
      if (t == "dots") o.traceDots = true;
      else if (t == "platforms") o.tracePlatforms = true;
      else if (t == "wires") o.traceWires = true;
      else if (t == "sounds") o.traceSounds = true;
      else if (t == "all") o.traceDots = o.tracePlatforms = o.traceWires = o.traceSounds = true;
      else return "--trace must be dots, platforms, wires, sounds or all";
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
  if (o.level.empty()) return "usage: fizzsim LEVEL.physm [--frames N] [--trace dots|platforms|wires|sounds|all] ...";
  if (!o.png.empty() && o.at < 0) return "--png needs --at FRAME";
  return "";
}

void traceLine(const fizz::Game& game, const Options& o, long frame, std::vector<fizz::SoundRequest>& sounds) {
  std::string line = "{\"frame\":" + std::to_string(frame);
  const auto member = [&line](const std::string& json) {
    line += ',';
    line += json;
  };
  if (o.traceDots) member(fizz::dotsJson(game));
  if (o.tracePlatforms) member(fizz::platformsJson(game));
  if (o.traceWires) member(fizz::wiresJson(game));
  if (o.traceSounds) member(fizz::soundsJson(sounds));
  sounds.clear();
  line += '}';
  std::puts(line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const std::string err = parse(argc, argv, o); !err.empty()) return fail(err);
  if (!o.solution.empty()) return fail("--solution is not supported by this build yet");

  auto game = std::make_unique<fizz::Game>();
  game->folders.app = fizz::appFolder();
  game->folders.user = fizz::userFolder();
  fizz::seedGenerators(*game, o.seed);
  game->view.drawwidth = o.width;
  game->view.drawheight = o.height;
  game->view.screenheight = o.height;
  game->loop.mode = o.mode;

  const fizz::LoadReport report = fizz::loadLevel(*game, o.level);
  if (!report.ok) return fail(report.error);
  for (const std::string& s : report.skipped) std::fprintf(stderr, "fizzsim: %s: %s\n", o.level.c_str(), s.c_str());

  fizz::FakeHost host;
  host.width = o.width;
  host.height = o.height;
  host.screen = o.height;

  // The bank plays on a device that only remembers: the sound rules run as in the game,
  // and every request of a frame can be traced.
  game->audio.logRequests = true;
  fizz::openSoundBank(*game, host.sounds);

  // Entering the mode, as the game does after loading a level: stock refilled, level reset.
  fizz::prepareMode(*game, false);
  std::vector<fizz::SoundRequest> sounds = fizz::takeSoundRequests(*game);

  const bool tracing = o.traceDots || o.tracePlatforms || o.traceWires || o.traceSounds;
  long limit = o.frames > 0 || !o.untilComplete ? o.frames : 30000;
  const bool picture = !o.png.empty();
  if (picture) {
    // The picture is drawn by the game's own renderer with the asset folder's pictures
    // and font; the frames just before it are drawn too, so the static layer is in use as
    // it would be on screen.
    fizz::useGameFonts(game->folders.app);
    limit = std::max(limit, o.at + 1);
  }
  if (tracing) traceLine(*game, o, 0, sounds);
  long frame = 0;
  bool completed = false;
  bool pictured = false;
  double clock = host.now;  // ms; fast speed's frames stand for less than a millisecond's step
  while (frame < limit && !completed) {
    // Headless frames simulate everything and draw nothing, except the pictured one.
    const bool draw = picture && frame >= o.at - 2 && frame <= o.at;
    fizz::runFrame(*game, host, draw);
    if (picture && frame == o.at) {
      if (!game->render.window.savePng(o.png)) return fail("cannot write the picture " + o.png);
      pictured = true;
    }
    const double step = fizz::frameMilliseconds(game->loop);
    clock += step;
    host.now = static_cast<uint32_t>(clock);
    host.sounds.advance(step / 1000.0);
    for (auto& r : fizz::takeSoundRequests(*game)) sounds.push_back(std::move(r));
    ++frame;
    completed = game->loop.levelcomplete != 0;
    if (tracing && frame % o.every == 0) traceLine(*game, o, frame, sounds);
  }
  if (picture && !pictured) return fail("the level was complete before frame " + std::to_string(o.at) + ": no picture");
  std::puts(fizz::summaryJson(*game, completed, frame).c_str());
  return 0;
}
