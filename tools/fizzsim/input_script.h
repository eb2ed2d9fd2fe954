// fizzsim's input scripts: one event a line, delivered to the game before the frame the
// line names, through the same entry points the window's events take.
//
//   @N move X Y                  @N down|up|click left|right|middle X Y
//   @N wheel DY                  @N key down|up|press NAME
//   @N text "UTF-8"              @N resize W H            @N close
//
// X Y are window pixels, `@NAME` (the centre of the control of that name shown at that
// moment) or `@NAME:FX,FY` (a point at fractions of its box). `#` starts a comment. N never
// decreases. A bad line, an unknown key name or a control that is not shown is an error
// "SCRIPT:LINE: why".
#pragma once

#include <string>
#include <vector>

namespace fizz {
struct Game;
class FakeHost;

struct ScriptLine {
  long frame = 0;
  int line = 0;             // 1-based, for messages
  std::string verb;         // move, down, up, click, wheel, key, text, resize, close
  std::string button;       // left, right, middle (down, up, click); down, up, press (key)
  std::string x, y;         // as written: numbers or @NAME[:FX,FY] (x holds the target)
  int dy = 0;               // wheel
  std::string name;         // key name
  std::string text;         // typed text
  int w = 0, h = 0;         // resize
};

// Reads a script; false with `error` ("SCRIPT:LINE: why") on the first bad line.
bool readInputScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error);

// Delivers every line of frame `frame` (lines [next, ...) with that frame) into the host's
// queue and keys; next moves past them. False with `error` when a line cannot be delivered.
bool deliverInput(Game& game, FakeHost& host, const std::string& path, const std::vector<ScriptLine>& lines,
                  size_t& next, long frame, std::string& error);
// The key releases of "key press" lines reach the controls one turn after their presses
// (the frame loop itself sees such a press on exactly one frame).
void releasePressedKeys(FakeHost& host);

}  // namespace fizz
