// The online subsystem's state (`online`): the server's address, the request in flight,
// the news and version check, the catalogue identity of a downloaded level; and
// OnlineContext, the game as the online subsystem sees it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/http_client.h"
#include "ui/ui.h"

namespace fizz {

// This build's version number: the update check compares the server's with it, the build
// writes it into the game folder as "version.txt" for the updater, the settings panel
// shows it.
constexpr int kGameVersion = 15;
// The level server when neither the setting "server" nor FIZZMARSH_SERVER names one.
constexpr const char* kDefaultServer = "http://levels.fizzmarsh.net/";

// The start-up check's steps: the version, the update's description, the news.
enum class NewsStep : uint8_t { Idle, Version, UpdateInfo, News, Done };

struct OnlineState {
  std::string levelid;             // catalogue identity of a downloaded level, "" = none
  std::string server = kDefaultServer;  // the base address, ending in "/"
  std::string home = kDefaultServer;    // shown in the ticker when there is no news
  std::unique_ptr<HttpRequests> requests = std::make_unique<HttpRequests>();
  HttpLimits limits;               // the game's own; tests shorten them
  NewsStep newsStep = NewsStep::Idle;
  bool developer = false;          // the developer setting: the ticker shows the home address
  ControlId updatePanel = kNoControl, txtupd = kNoControl, cmdUpdate = kNoControl, lblUpdClose = kNoControl;
  std::function<void()> startUpdater;  // the shell's: starts update/update and ends the game
};

struct OnlineContext : virtual UiContext {
  OnlineState online;
};

}  // namespace fizz
