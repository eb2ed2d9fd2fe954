/*
 * Builds the JSON fragments fizzsim writes for a game's state. Each fragment is a `"key":value`
 * pair, not a whole object. Table fragments come from `table()`, which calls a row builder for
 * each index and drops rows that come back empty. Each row is built field by field through `Row`.
 * The UI fragments are put together directly from the game's UI, settings and loop state. Every
 * string, including level texts, control names and captions, goes through `quote`, so all text is
 * escaped the same way.
 */
#include "trace.h"

#include <cstdio>

#include "base/text.h"
#include "game.h"
#include "shell/level_search.h"
#include "ui/ui.h"

namespace fizz {

namespace {

// A JSON string. Level texts are 8-bit; bytes that are not UTF-8 are read as Latin-1.
std::string quote(std::string_view s) {
  // The check covers the whole string, so a single invalid sequence makes every byte of 0x80 and
  // above be re-encoded, never just some of them.
  const bool utf8 = isValidUtf8(s);
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c >= 0x80 && !utf8) {
      // Re-encodes one Latin-1 byte as two UTF-8 bytes. For example, 0xE9 gives 0xC0|3 = 0xC3,
      // then 0x80|0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Printable ASCII passes through unchanged, and so do the bytes of text already known to be
      // valid UTF-8.
      out += ch;
    }
  }
  return out + "\"";
}

// Holds one JSON object as it is built. The constructor writes the opening brace and the index, so
// every later field can start with a comma. Each setter returns the same `Row` so calls chain.
// `done()` returns a closed copy and leaves the row as it was.
class Row {
 public:
  explicit Row(int index) { s_ = "{\"index\":" + std::to_string(index); }
  Row& num(const char* k, long long v) { return field(k, std::to_string(v)); }
  Row& real(const char* k, float v) { return field(k, formatFloat(v)); }
  Row& flag(const char* k, Flag v) { return field(k, v ? "true" : "false"); }
  Row& text(const char* k, std::string_view v) { return field(k, quote(v)); }
  template <typename T, size_t N>
  Row& list(const char* k, const std::array<T, N>& v, size_t n = N) {
    std::string a = "[";
    for (size_t i = 0; i < n; ++i) {
      if (i) a += ",";
      if constexpr (std::is_floating_point_v<T>) a += formatFloat(v[i]);
      else a += std::to_string(v[i]);
    }
    return field(k, a + "]");
  }
  std::string done() { return s_ + "}"; }

 private:
  // The key is written without escaping, so keys must be plain literals.
  Row& field(const char* k, const std::string& v) {
    s_ += ",\"";
    s_ += k;
    s_ += "\":";
    s_ += v;
    return *this;
  }
  std::string s_;
};

// `last` is an inclusive index, not a count, so a negative `last` gives `[]`. The `first` flag
// puts commas only between kept rows. For example, if rows 0 and 2 are in use and row 1 returns
// empty, the result is `[r0,r2]`.
template <typename F>
std::string table(const char* name, int last, F rowJson) {
  std::string out = "\"";
  out += name;
  out += "\":[";
  bool first = true;
  for (int i = 0; i <= last; ++i) {
    std::string row = rowJson(i);
    if (row.empty()) continue;
    if (!first) out += ",";
    out += row;
    first = false;
  }
  return out + "]";
}

}  // namespace

std::string platformsJson(const Game& game) {
  // Only rows 0 to `kPlatformScanLast` are scanned, and rows not in use are left out, so the
  // `index` field tells which row each entry is.
  return table("platforms", kPlatformScanLast, [&](int i) -> std::string {
    const Platform& p = game.level.platforms[i];
    if (!p.inuse) return {};
    const PlatformStrings& t = game.level.strings[i];
    // An object of `Kind::Unknown` is written with the kind text stored with the level, so a kind
    // that was not recognised still shows as it was read.
    return Row(i)
        .text("kind", p.kind == Kind::Unknown ? std::string_view(t.kindtext) : kindName(p.kind))
        .real("x", p.x).real("y", p.y).real("lastx", p.lastx).real("lasty", p.lasty)
        .real("w", p.w).real("h", p.h).real("dx", p.dx).real("dy", p.dy)
        .real("px", p.px).real("py", p.py)
        .num("power", p.power).num("count", p.count).num("lastcount", p.lastcount)
        .num("countstart", p.countstart).num("param", p.param).num("state", p.state)
        .num("statestart", p.statestart).num("attachedto", p.attachedto)
        .flag("on", p.on).flag("onstart", p.onstart).num("latch", p.latch).flag("laston", p.laston)
        .flag("inactive", p.inactive).text("options", t.options).text("text", t.text)
        .num("color", p.color).flag("hasattached", p.hasattached).flag("playerplaced", p.playerplaced)
        .flag("selected", p.selected).flag("fresh", p.fresh)
        .done();
  });
}

std::string wiresJson(const Game& game) {
  return table("wires", kWireScanLast, [&](int i) -> std::string {
    const Wire& w = game.level.wires[i];
    if (!w.inuse) return {};
    // `portstate` is written whole, while the three point lists are cut to their first
    // `kWirePoints` entries.
    return Row(i)
        .num("signal", w.signal).num("lastsignal", w.lastsignal).num("pulse", w.pulse)
        .num("lastpoint", w.lastpoint).list("portstate", w.portstate)
        .list("px", w.px, kWirePoints).list("py", w.py, kWirePoints).list("ptlink", w.ptlink, kWirePoints)
        .flag("playerplaced", w.playerplaced).real("redraw", w.redraw).flag("dirty", w.dirty)
        .done();
  });
}

std::string dotsJson(const Game& game) {
  // The builder never returns empty, so every dot row below `maxdots` is written, alive or not. A
  // `maxdots` of 0 gives `last` = -1 and an empty array.
  const int last = game.level.info.maxdots - 1;
  return table("dots", last, [&](int i) -> std::string {
    const Dot& d = game.level.dots[i];
    return Row(i)
        .flag("alive", d.alive).real("x", d.x).real("y", d.y).real("vx", d.vx).real("vy", d.vy)
        .real("lastx", d.lastx).real("lasty", d.lasty).flag("fresh", d.fresh)
        .num("contactframe", d.contactframe).num("contactplat", d.contactplat).num("pop", d.pop)
        .real("size", d.size).num("color", d.color).num("r", d.r).num("g", d.g).num("b", d.b)
        .real("gravity", d.gravity).num("bounce", d.bounce).num("drag", d.drag)
        .num("friction", d.friction).num("age", d.age).num("streak", d.streak)
        .done();
  });
}

std::string summaryJson(const Game& game, bool completed, long frames) { return runSummaryJson(game, completed, frames); }

namespace {

// Gives JSON `null` both when there is no control and when the control is hidden, so a hidden
// focused control reads as null.
std::string nameOrNull(const Ui& ui, ControlId id) {
  if (id == kNoControl || !isShown(ui, id)) return "null";
  return quote(control(ui, id).name);
}

std::string stringList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += quote(items[i]);
  }
  return out + "]";
}

}  // namespace

std::string uiJson(const Game& game, const std::vector<std::string>& opened, int width, int height) {
  const Ui& ui = game.ui;
  std::vector<std::string> shown;
  // Only panels and menu bars that are shown are listed, in `zorder` order.
  for (const ControlId id : ui.zorder) {
    const Control& c = control(ui, id);
    if ((c.kind == ControlKind::Panel || c.kind == ControlKind::MenuBar) && isShown(ui, id)) shown.push_back(c.name);
  }
  const SettingsState& s = game.settings;
  // Numbers are written as JSON strings. For example, a sound volume of 80 becomes
  // `"volume":"80"`.
  const auto setting = [](const char* key, long v) { return std::string("\"") + key + "\":" + quote(std::to_string(v)); };
  std::string settings = std::string("{") + setting("volume", game.audio.soundvolume) + "," + setting("mvolume", game.audio.musicvolume) +
                         "," + setting("fullscreen", s.fullscreen) + "," + setting("dropshadow", game.render.dropshadow) +
                         "," + setting("showfps", s.showfps) + "," + setting("blockdetail", game.render.blockdetail) +
                         "," + setting("lasttask", game.campaign.task) + "," + setting("velkorn", s.velkorn) + "," +
                         setting("scale", s.scale) + "}";
  std::string writes = "[";
  for (size_t i = 0; i < s.writes.size(); ++i) {
    writes += i ? ",[" : "[";
    // Each settings write is a triple of strings and becomes a three-element array.
    writes += quote(s.writes[i][0]) + "," + quote(s.writes[i][1]) + "," + quote(s.writes[i][2]) + "]";
  }
  writes += "]";
  // Fullscreen appears twice: as a quoted number in `settings`, and in `window` as a boolean that
  // is true only when the value is exactly 1.
  return std::string("\"ui\":{\"mode\":") + quote(modeName(game.loop.mode)) + ",\"speed\":" + std::to_string(game.loop.speed) +
         ",\"shown\":" + stringList(shown) + ",\"focus\":" + nameOrNull(ui, ui.focus) +
         ",\"hover\":" + nameOrNull(ui, ui.hover) + ",\"levelcomplete\":" + (game.loop.levelcomplete ? "true" : "false") +
         ",\"settings\":" + settings + ",\"writes\":" + writes + ",\"window\":{\"fullscreen\":" +
         (s.fullscreen == 1 ? "true" : "false") + ",\"width\":" + std::to_string(width) + ",\"height\":" +
         std::to_string(height) + "},\"opened\":" + stringList(opened) + ",\"hint\":" + quote(ui.hint.text) + "}";
}

std::string controlsJson(const Game& game) {
  const Ui& ui = game.ui;
  std::string out = "\"controls\":[";
  bool first = true;
  // The position in `controls` is the control's id. Controls with no name, and hidden controls,
  // are skipped.
  for (size_t i = 0; i < ui.controls.size(); ++i) {
    const ControlId id = static_cast<ControlId>(i);
    const Control& c = ui.controls[i];
    if (c.name.empty() || !isShown(ui, id)) continue;
    // The box comes from `screenBox`, not from the control's stored fields.
    const UiBox b = screenBox(ui, id);
    std::string value;
    switch (c.kind) {
      case ControlKind::TextBox: value = quote(c.text); break;
      case ControlKind::ListBox:
      case ControlKind::DropDown:
        // Writes the selected item's text. When `value` is outside the item list (for example -1),
        // it writes `null`.
        value = c.value >= 0 && c.value < static_cast<int>(c.items.size()) ? quote(c.items[static_cast<size_t>(c.value)]) : "null";
        break;
      // A menu item reports its checked state as 1 or 0 rather than its `value`.
      case ControlKind::MenuItem: value = c.checked ? "1" : "0"; break;
      default: value = std::to_string(c.value); break;
    }
    out += first ? "{\"name\":" : ",{\"name\":";
    out += quote(c.name) + ",\"kind\":" + quote(controlKindName(c.kind)) +
           ",\"x\":" + std::to_string(b.x) + ",\"y\":" + std::to_string(b.y) + ",\"w\":" + std::to_string(b.w) +
           ",\"h\":" + std::to_string(b.h) + ",\"caption\":" + quote(c.caption) + ",\"value\":" + value +
           ",\"enabled\":" + (c.enabled ? "true" : "false") + "}";
    first = false;
  }
  return out + "]";
}

}  // namespace fizz
