/*
 * Runs the start-up check as a small state machine on `newsStep`. checkNewsAndVersion asks for the
 * version text, and pollOnline takes the News asker's answer from the shared request line and
 * takes the next step. A newer version fetches the update text, shows the panel and then fetches
 * the news; a version text that is no number ends the check with nothing shown. Requests go
 * through askServer, so they wait behind a screen's request that holds the line.
 */
#include "online/news.h"

#include <cmath>

#include "base/text.h"
#include "online/online_state.h"

namespace fizz {

namespace {

// Only space, tab, CR and LF are stripped, so a version file "16\r\n" still parses as a number.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// The step is set before asking, so pollOnline knows which file the answer belongs to; `server`
// ends in "/", so "news.txt" is appended directly.
void request(OnlineContext& game, NewsStep step, const char* file) {
  OnlineState& o = game.online;
  o.newsStep = step;
  std::string url = o.server;
  url += file;
  askServer(o, Asker::News, std::move(url));  // after the player's request when one holds the line
}

// With the developer setting on, no request is made and the ticker gets the home address.
void askForNews(OnlineContext& game) {
  OnlineState& o = game.online;
  if (o.developer) {
    game.render.tickerText = o.home;
    o.newsStep = NewsStep::Done;
    return;
  }
  request(game, NewsStep::News, "news.txt");
}

}  // namespace

std::string serverAddress(std::string_view setting, const char* environment) {
  std::string base = environment && *environment ? std::string(environment) : std::string(setting);
  if (base.empty() || !parseUrl(base) || base.find_first_of("\r\n ") != std::string::npos) base = kDefaultServer;
  if (base.back() != '/') base += '/';
  return base;
}

// For example, "16" gives true and "15" false, both with isNumber set; "abc" and an infinite value
// give false with isNumber cleared.
bool isNewerVersion(std::string_view text, bool& isNumber) {
  const auto v = parseNumber(trimmed(text));
  isNumber = v && std::isfinite(*v);
  return isNumber && *v > kGameVersion;
}

void checkNewsAndVersion(OnlineContext& game, bool developer, bool ctrlF11) {
  OnlineState& o = game.online;
  o.developer = developer;
  if (developer && !ctrlF11) {
    o.newsStep = NewsStep::Done;
    return;
  }
  request(game, NewsStep::Version, "onversion.txt");
}

void pollOnline(OnlineContext& game) {
  OnlineState& o = game.online;
  // Idle and Done take nothing, and takeAnswer returns nothing unless News owns the line and its
  // answer has come.
  if (o.newsStep == NewsStep::Idle || o.newsStep == NewsStep::Done) return;
  std::optional<HttpResult> answer = takeAnswer(o, Asker::News);
  if (!answer) return;
  const std::string& body = answer->body;  // "" when anything failed
  switch (o.newsStep) {
    case NewsStep::Version: {
      // A failed fetch and an empty file are treated alike: the home address is shown.
      if (body.empty()) {
        game.render.tickerText = o.home;
        o.newsStep = NewsStep::Done;
        return;
      }
      bool number = false;
      const bool newer = isNewerVersion(body, number);
      if (!number) {
        o.newsStep = NewsStep::Done;  // an error page, not a version: nothing shown
        return;
      }
      if (newer) request(game, NewsStep::UpdateInfo, "updinfo.txt");
      else askForNews(game);
      return;
    }
    case NewsStep::UpdateInfo:
      // The panel is shown even when the update text failed, with an empty caption.
      if (o.txtupd != kNoControl) control(game.ui, o.txtupd).caption = body;
      if (o.updatePanel != kNoControl) {
        setVisible(game.ui, o.updatePanel, true);
        keepUpdatePanelInFront(game);
        layoutPanels(game.ui, game.view.drawwidth, game.view.drawheight);
      }
      askForNews(game);
      return;
    case NewsStep::News:
      // A failed news fetch leaves the ticker empty, not showing the home address.
      game.render.tickerText = std::string(trimmed(body));
      o.newsStep = NewsStep::Done;
      return;
    default: return;
  }
}

void keepUpdatePanelInFront(OnlineContext& game) {
  const ControlId panel = game.online.updatePanel;
  if (panel != kNoControl && control(game.ui, panel).visible) bringToFront(game.ui, panel);
}

void buildUpdatePanel(OnlineContext& game) {
  Ui& ui = game.ui;
  OnlineState& o = game.online;
  o.updatePanel = addControl(ui, kNoControl, ControlKind::Panel, "update", 0, 0, 360, 220, "An update is available!");
  control(ui, o.updatePanel).placement = Anchor::Centre;
  control(ui, o.updatePanel).visible = false;
  o.txtupd = addControl(ui, o.updatePanel, ControlKind::TextView, "txtupd", 20, 40, 320, 110);
  o.cmdUpdate = addControl(ui, o.updatePanel, ControlKind::Button, "cmdUpdate", 130, 164, 100, 38, "Update");
  o.lblUpdClose = addControl(ui, o.updatePanel, ControlKind::Button, "lblUpdClose", 330, 6, 24, 24, "x");
  control(ui, o.cmdUpdate).onClick = [&game] {
    if (game.online.startUpdater) game.online.startUpdater();
  };
  control(ui, o.lblUpdClose).onClick = [&game] { setVisible(game.ui, game.online.updatePanel, false); };
}

}  // namespace fizz
