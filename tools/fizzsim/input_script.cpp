/*
 * Replays a text script of timed input events into a FakeHost. readInputScript checks each line's
 * syntax and stores it as a ScriptLine, requiring frames in non-decreasing order. deliverInput is
 * then called once per frame with a persistent cursor. It turns every line due by that frame into
 * InputEvents on host.queued, and it updates the host's pointer position, polled key states and
 * window size. Control names in points are resolved only at delivery time, against whatever is
 * shown then. The key-ups of "press" lines wait in host.delayed until releasePressedKeys moves
 * them into the queue.
 */
#include "input_script.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "base/text.h"
#include "game.h"
#include "shell/fake_host.h"
#include "ui/ui.h"

namespace fizz {

namespace {

// The polled keys, by SDL's names.
std::optional<Key> polledKey(const std::string& name) {
  // Only these keys change host.keys. Left and right variants share one Key. Other names that
  // knownKey accepts still produce key events, but without a held state.
  static const std::pair<const char*, Key> kKeys[] = {
      {"Escape", Key::Escape}, {"Space", Key::Space},   {"R", Key::R},          {"P", Key::P},
      {"C", Key::C},           {"Delete", Key::Delete}, {"F11", Key::F11},      {"Left Shift", Key::Shift},
      {"Right Shift", Key::Shift}, {"Left Alt", Key::Alt}, {"Right Alt", Key::Alt}, {"Left Ctrl", Key::Ctrl},
      {"Right Ctrl", Key::Ctrl}, {"0", Key::D0}, {"1", Key::D1}, {"2", Key::D2}, {"3", Key::D3},
      {"4", Key::D4}, {"5", Key::D5}, {"6", Key::D6}, {"7", Key::D7}, {"8", Key::D8}, {"9", Key::D9},
  };
  for (const auto& [n, k] : kKeys)
    if (name == n) return k;
  return std::nullopt;
}

// Every key name the game may see (SDL's names).
bool knownKey(const std::string& name) {
  if (polledKey(name)) return true;
  // Only upper-case letters count as single-character names.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return true;
  // Accepts F1 to F24. A lone "F" is already taken by the single-letter rule.
  if (name.size() >= 2 && name[0] == 'F') {
    const auto n = parseInteger(name.substr(1), 1, 24);
    if (n) return true;
  }
  static const char* kOthers[] = {"Return", "Backspace", "Tab", "Left", "Right", "Up", "Down", "Home", "End",
                                  "PageUp", "PageDown", "Insert", "Keypad Enter", "Left GUI", "Right GUI",
                                  "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`", "CapsLock"};
  for (const char* o : kOthers)
    if (name == o) return true;
  return false;
}

uint8_t heldModifiers(const FakeHost& host) {
  uint8_t m = 0;
  if (host.keys[static_cast<size_t>(Key::Shift)]) m |= kShiftHeld;
  if (host.keys[static_cast<size_t>(Key::Ctrl)]) m |= kCtrlHeld;
  if (host.keys[static_cast<size_t>(Key::Alt)]) m |= kAltHeld;
  return m;
}

// A quoted string: "..." with \" \\ \n \t escapes.
bool unquote(const std::string& s, std::string& out) {
  // Needs the surrounding quotes, so the shortest valid input, a pair of quotes, gives an empty
  // text.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  out.clear();
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '\\') {
      // A backslash as the last inner character would escape the closing quote, so it is rejected.
      if (i + 2 >= s.size()) return false;
      c = s[++i];
      if (c == 'n') c = '\n';
      else if (c == 't') c = '\t';
      else if (c != '"' && c != '\\') return false;
    }
    out += c;
  }
  return true;
}

// The @NAME form is only checked here for its leading @. The name itself is resolved when the line
// is delivered.
bool validCoordinate(const std::string& s) { return !s.empty() && (s[0] == '@' || parseInteger(s, -100000, 100000)); }

// Resolves X Y of a line to window pixels, now.
bool resolvePoint(const Game& game, const ScriptLine& l, int& x, int& y, std::string& why) {
  if (l.x[0] != '@') {
    // Both values passed validCoordinate during reading, so the dereferences hold for lines from
    // readInputScript.
    x = *parseInteger(l.x, -100000, 100000);
    y = *parseInteger(l.y, -100000, 100000);
    return true;
  }
  std::string name = l.x.substr(1);
  // Without ":FX,FY", the point is the control's centre.
  double fx = 0.5, fy = 0.5;
  if (const size_t colon = name.find(':'); colon != std::string::npos) {
    const std::string frac = name.substr(colon + 1);
    name = name.substr(0, colon);
    const size_t comma = frac.find(',');
    char* end = nullptr;
    if (comma == std::string::npos) {
      why = "a point in a control is @NAME:FX,FY";
      return false;
    }
    const std::string a = frac.substr(0, comma), b = frac.substr(comma + 1);
    fx = std::strtod(a.c_str(), &end);
    if (a.empty() || *end) {
      why = "bad fraction " + a;
      return false;
    }
    fy = std::strtod(b.c_str(), &end);
    if (b.empty() || *end) {
      why = "bad fraction " + b;
      return false;
    }
  }
  // Screens never shown together may reuse a name: the one shown now is meant.
  ControlId id = findControl(game.ui, name);
  // A shown control with the name wins. Otherwise findControl's result stands and is reported
  // below as not shown.
  for (ControlId c = 0; c < static_cast<ControlId>(game.ui.controls.size()); ++c)
    if (game.ui.controls[static_cast<size_t>(c)].name == name && isShown(game.ui, c)) {
      id = c;
      break;
    }
  if (id == kNoControl) {
    why = "no control named " + name;
    return false;
  }
  if (!isShown(game.ui, id)) {
    why = "the control " + name + " is not shown";
    return false;
  }
  const UiBox b = screenBox(game.ui, id);
  // Fractions scale the box and truncate toward zero. @ok:0.25,1 on a box at x 100 with width 80
  // gives x 120. Fractions outside 0..1 give points outside the box.
  x = b.x + static_cast<int>(fx * b.w);
  y = b.y + static_cast<int>(fy * b.h);
  return true;
}

}  // namespace

bool readInputScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the script";
    return false;
  }
  std::string text;
  // The previous line's frame, used to enforce non-decreasing order.
  long last = 0;
  for (int number = 1; std::getline(in, text); ++number) {
    const auto bad = [&](const std::string& why) {
      error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    // Strips the CR of CRLF line ends.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // A comment runs to the end of the line, outside a quoted text.
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
      // A quote preceded by a backslash does not toggle, so a # inside an escaped quote stays
      // text.
      if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
      if (text[i] == '#' && !quoted) {
        text.erase(i);
        break;
      }
    }
    std::istringstream words(text);
    std::string at;
    // Blank and comment-only lines are skipped.
    if (!(words >> at)) continue;
    if (at.size() < 2 || at[0] != '@') return bad("a line starts with @FRAME");
    const auto frame = parseInteger(at.substr(1), 0, 100000000);
    if (!frame) return bad("bad frame " + at);
    if (*frame < last) return bad("frame " + at.substr(1) + " comes before the line above");
    last = *frame;
    ScriptLine l;
    l.frame = *frame;
    l.line = number;
    if (!(words >> l.verb)) return bad("an event is missing");
    std::string extra;
    if (l.verb == "move") {
      if (!(words >> l.x) || !validCoordinate(l.x)) return bad("move needs X Y");
      // The @NAME form supplies the whole point, so no Y is read for it.
      if (l.x[0] != '@' && (!(words >> l.y) || !validCoordinate(l.y))) return bad("move needs X Y");
    } else if (l.verb == "down" || l.verb == "up" || l.verb == "click") {
      if (!(words >> l.button) || (l.button != "left" && l.button != "right" && l.button != "middle"))
        return bad(l.verb + " needs left, right or middle");
      if (!(words >> l.x)) return bad(l.verb + " needs X Y");
      if (l.x[0] != '@' && !(words >> l.y)) return bad(l.verb + " needs X Y");
      if (!validCoordinate(l.x) || (l.x[0] != '@' && !validCoordinate(l.y))) return bad("bad point");
    } else if (l.verb == "wheel") {
      std::string dy;
      if (!(words >> dy) || !parseInteger(dy, -1000, 1000)) return bad("wheel needs DY");
      l.dy = *parseInteger(dy, -1000, 1000);
    } else if (l.verb == "key") {
      if (!(words >> l.button) || (l.button != "down" && l.button != "up" && l.button != "press"))
        return bad("key needs down, up or press");
      std::string rest;
      // The rest of the line is the name, so names with spaces such as "Left Shift" work. Leading
      // and trailing spaces are trimmed.
      std::getline(words, rest);
      const size_t first = rest.find_first_not_of(' ');
      l.name = first == std::string::npos ? "" : rest.substr(first);
      while (!l.name.empty() && l.name.back() == ' ') l.name.pop_back();
      if (!knownKey(l.name)) return bad("unknown key name \"" + l.name + "\"");
      // The name took the whole rest, so the extra-word check is skipped.
      lines.push_back(l);
      continue;
    } else if (l.verb == "text") {
      std::string rest;
      std::getline(words, rest);
      const size_t a = rest.find_first_not_of(' '), b = rest.find_last_not_of(' ');
      // The trimmed rest must be exactly one quoted text.
      if (a == std::string::npos || !unquote(rest.substr(a, b - a + 1), l.text)) return bad("text needs a quoted text");
      if (!isValidUtf8(l.text)) return bad("the text is not UTF-8");
      lines.push_back(l);
      continue;
    } else if (l.verb == "resize") {
      std::string w, h;
      if (!(words >> w >> h) || !parseInteger(w, 1, 16384) || !parseInteger(h, 1, 16384))
        return bad("resize needs W H");
      l.w = *parseInteger(w, 1, 16384);
      l.h = *parseInteger(h, 1, 16384);
    } else if (l.verb != "close") {
      return bad("unknown event " + l.verb);
    }
    if (words >> extra) return bad("unexpected " + extra);
    lines.push_back(l);
  }
  return true;
}

void releasePressedKeys(FakeHost& host) {
  // Appends every delayed event, in order, and empties the list.
  host.queued.insert(host.queued.end(), host.delayed.begin(), host.delayed.end());
  host.delayed.clear();
}

bool deliverInput(Game& game, FakeHost& host, const std::string& path, const std::vector<ScriptLine>& lines,
                  size_t& next, long frame, std::string& error) {
  // next persists across calls, so each line is delivered once. On failure, next stays at the
  // failing line.
  for (; next < lines.size() && lines[next].frame <= frame; ++next) {
    const ScriptLine& l = lines[next];
    std::string why;
    InputEvent e;
    // Modifiers are captured before this line's own key change.
    e.modifiers = heldModifiers(host);
    if (l.verb == "move" || l.verb == "down" || l.verb == "up" || l.verb == "click") {
      int x = 0, y = 0;
      if (!resolvePoint(game, l, x, y, why)) {
        error = path + ":" + std::to_string(l.line) + ": " + why;
        return false;
      }
      e.x = x;
      e.y = y;
      // Remembered so later wheel events land at the last point.
      host.pointerX = x;
      host.pointerY = y;
      e.button = l.button == "left" ? kLeftButton : l.button == "right" ? kRightButton : kMiddleButton;
      if (l.verb == "move") {
        e.type = InputEvent::Type::MouseMove;
        host.queued.push_back(e);
      } else {
        // A click queues down and then up in the same frame.
        if (l.verb != "up") {
          e.type = InputEvent::Type::MouseDown;
          host.queued.push_back(e);
        }
        if (l.verb != "down") {
          e.type = InputEvent::Type::MouseUp;
          host.queued.push_back(e);
        }
      }
    } else if (l.verb == "wheel") {
      e.type = InputEvent::Type::Wheel;
      e.x = host.pointerX;
      e.y = host.pointerY;
      e.wheel = l.dy;
      host.queued.push_back(e);
    } else if (l.verb == "key") {
      const auto polled = polledKey(l.name);
      if (l.button != "up") {
        // The key is marked held before KeyDown is built, so pressing Shift carries kShiftHeld
        // itself.
        if (polled) host.press(*polled, true);
        e.type = InputEvent::Type::KeyDown;
        e.modifiers = heldModifiers(host);
        e.text = l.name;
        host.queued.push_back(e);
        // A press is a tap: the key is up again at once, and the next frame alone sees it.
        if (l.button == "press" && polled) host.press(*polled, false);
      }
      if (l.button != "down") {
        e.type = InputEvent::Type::KeyUp;
        e.text = l.name;
        if (l.button == "up") {
          if (polled) host.press(*polled, false);
          host.queued.push_back(e);
        } else {
          // A press's KeyUp waits in host.delayed, for polled and other keys alike.
          host.delayed.push_back(e);
        }
      }
    } else if (l.verb == "text") {
      e.type = InputEvent::Type::Text;
      e.text = l.text;
      host.queued.push_back(e);
    } else if (l.verb == "resize") {
      // The host size changes before the Resize event is queued.
      host.width = l.w;
      host.height = l.h;
      e.type = InputEvent::Type::Resize;
      e.x = l.w;
      e.y = l.h;
      host.queued.push_back(e);
    } else if (l.verb == "close") {
      e.type = InputEvent::Type::Close;
      host.queued.push_back(e);
    }
  }
  return true;
}

}  // namespace fizz
