#include "platform/command_line.h"

#include <system_error>

#include "game.h"
#include "online/online_state.h"
#include "shell/kept_parts.h"
#include "shell/level_commands.h"
#include "shell/level_notes.h"
#include "shell/modes.h"
#include "ui/dialogs.h"

namespace fizz {

GameCommandLine parseGameCommandLine(const std::vector<std::string>& args) {
  GameCommandLine line;
  const auto fail = [&line](std::string why) {
    line.action = GameCommandLine::Action::Error;
    line.error = std::move(why);
    return line;
  };
  bool optionsEnded = false;
  for (const std::string& a : args) {
    if (!optionsEnded && (a == "--help" || a == "-h")) {
      line.action = GameCommandLine::Action::Help;
      return line;
    }
    if (!optionsEnded && a == "--version") {
      line.action = GameCommandLine::Action::Version;
      return line;
    }
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      return fail(std::string("unknown option ") + a + " (fizzmarsh --help lists them)");
    } else if (a.empty()) {
      return fail("an empty level name");
    } else if (!line.level.empty()) {
      return fail(std::string("one level at a time: ") + a + " is one too many");
    } else {
      line.level = a;
    }
  }
  if (!line.level.empty()) {
    // The game keeps the level's path (Ctrl+S writes back there): whole, not relative to
    // a working folder that may change.
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(line.level, ec);
    if (!ec) line.level = whole;
  }
  return line;
}

std::string gameHelpText() {
  std::string text =
      "usage: fizzmarsh [LEVEL.physm]\n"
      "       fizzmarsh --help | --version\n"
      "\n"
      "A 2-D physics puzzle game. With no level it starts on the main menu; with a level\n"
      "file it opens that level in play-edit.\n"
      "  --help     this text\n"
      "  --version  the game's version (";
  text += std::to_string(kGameVersion);
  text +=
      ")\n"
      "Environment: FIZZMARSH_USER_DIR (saves, records, your levels), XDG_DATA_HOME,\n"
      "XDG_CONFIG_HOME (settings.ini), FIZZMARSH_SERVER (the level server's address).\n";
  return text;
}

void openLevelFile(Game& game, const std::filesystem::path& file) {
  // The player asked for this level: no logo first.
  game.loop.introcountdown = 0;
  game.screens.menuShownBefore = kTrue;
  const LoadReport report = loadLevel(game, file);
  if (!report.ok) {
    // Whatever the reader left in the tables goes: the menu's own live level comes back.
    enterMenu(game);
    showMessage(game, std::string("The level could not be loaded: ") + report.error);
    return;
  }
  // Play-edit after the load, so the player's stock is the new level's, full.
  modeGameEdit(game);
  game.screens.playedFrom = 0;  // neither the campaign's nor the catalogue's
  game.campaign.fromEditor = false;
  game.campaign.fromServer = false;
  showLevelCard(game);
  offerKeptParts(game);
}

}  // namespace fizz
