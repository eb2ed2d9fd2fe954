#include "editor/history.h"
#include "editor/write_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "base/config.h"
#include "base/paths.h"
#include "base/text.h"
#include "editor/edit_rows.h"
#include "editor/editor_state.h"
#include "editor/mouse.h"
#include "editor/properties.h"
#include "editor/wiring_guide.h"
#include "level/map_file.h"
#include "ui/dialogs.h"

namespace fizz {

namespace {

HistoryTimeline* timelineFor(EditorContext& game, Mode m) {
  HistoryState& h = game.editor.history;
  if (m == Mode::MapEdit) return &h.timelines[0];
  if (m == Mode::GameEdit) return &h.timelines[1];
  return nullptr;
}

void clearTimeline(HistoryTimeline& t) {
  t.undo.clear();
  t.redo.clear();
  t.bytes = 0;
}

// Entering the map editor removes the player's rows, so play-edit's steps no longer fit
// the tables.
void noteMode(EditorContext& game) {
  HistoryState& h = game.editor.history;
  const Mode m = game.loop.mode;
  if (m == h.lastMode) return;
  if (m == Mode::MapEdit) clearTimeline(h.timelines[1]);
  h.lastMode = m;
}

// How the editor writes a level: captions, titles and authors cleaned; without the snapshot
// for the game's own copies, which must not change the level.

// Only an edit in the map editor changes what the author's file holds: play-edit's rows
// and stock are never saved.
void markEdited(EditorContext& game, Mode m) {
  if (m != Mode::MapEdit) return;
  HistoryState& h = game.editor.history;
  h.unsaved = kTrue;
  h.autosavePending = kTrue;
}

// ---- records ----

HeaderRecord headerOf(const LevelInfo& info) {
  HeaderRecord r;
  r.name = info.name;
  r.author = info.author;
  r.keepstate = info.keepstate;
  r.difficulty = info.difficulty;
  r.maxdots = info.maxdots;
  r.timegoal = info.timegoal;
  r.effgoal = info.effgoal;
  r.entsgoal = info.entsgoal;
  r.colorflags = info.colorflags;
  r.colors = info.colors;
  r.sizeflags = info.sizeflags;
  r.amt = info.amt;
  r.amtleft = info.amtleft;
  return r;
}

void applyHeader(EditorContext& game, const HeaderRecord& r) {
  LevelInfo& info = game.level.info;
  info.name = r.name;
  info.author = r.author;
  info.keepstate = r.keepstate;
  info.difficulty = r.difficulty;
  info.timegoal = r.timegoal;
  info.effgoal = r.effgoal;
  info.entsgoal = r.entsgoal;
  info.colorflags = r.colorflags;
  info.colors = r.colors;
  info.sizeflags = r.sizeflags;
  info.amt = r.amt;
  info.amtleft = r.amtleft;
  // The dots come and go with the count, as Level Properties sets it.
  if (info.maxdots != r.maxdots) setDotCount(game, r.maxdots);
}

// A logic box's inputs of this frame ("*^True", "*^False") are the wires', not the author's.
bool sameOptions(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (a.find("*^") == std::string::npos && b.find("*^") == std::string::npos) return false;
  return savedOptions(a) == savedOptions(b);
}

// Equal in everything an edit changes and the simulation never writes; positions only when
// moved. The machines write a button's and an in-area's `param` (the count shown) and size
// logic boxes themselves, so those are theirs.
bool sameEdit(const Platform& a, const PlatformStrings& at, const Platform& b, const PlatformStrings& bt,
              bool moved) {
  if (a.inuse != b.inuse) return false;
  if (a.kind != b.kind || a.playerplaced != b.playerplaced || a.attachedto != b.attachedto ||
      a.inactive != b.inactive || a.hasattached != b.hasattached || a.power != b.power || a.color != b.color ||
      a.dx != b.dx || a.dy != b.dy)
    return false;
  if (a.kind != Kind::LogicBox && (a.w != b.w || a.h != b.h)) return false;
  if (a.kind != Kind::Button && a.kind != Kind::InArea && a.param != b.param) return false;
  if (moved && (a.x != b.x || a.y != b.y)) return false;
  return at.text == bt.text && at.kindtext == bt.kindtext && sameOptions(at.options, bt.options);
}

bool sameWire(const Wire& a, const Wire& b, bool moved) {
  if (a.inuse != b.inuse || a.playerplaced != b.playerplaced || a.lastpoint != b.lastpoint || a.ptlink != b.ptlink)
    return false;
  return !moved || (a.px == b.px && a.py == b.py);
}

size_t textBytes(const PlatformStrings& t) {
  return t.options.capacity() + t.text.capacity() + t.kindtext.capacity() + t.texture.capacity();
}

size_t stepBytes(const HistoryStep& s) {
  size_t n = sizeof(HistoryStep) + s.platforms.capacity() * sizeof(PlatformChange) +
             s.wires.capacity() * sizeof(WireChange);
  for (const PlatformChange& c : s.platforms) n += textBytes(c.beforeText) + textBytes(c.afterText);
  n += s.headerBefore.name.capacity() + s.headerBefore.author.capacity() + s.headerAfter.name.capacity() +
       s.headerAfter.author.capacity();
  return n;
}

// The rows whose positions a gesture may change: the selection, the group and its wire ends.
void markSelection(EditorContext& game) {
  GestureSnapshot& s = game.editor.history.snapshot;
  const Level& level = game.level;
  const SelectionState& sel = game.selection;
  if (sel.selplatform >= 0 && sel.selplatform < kPlatformRows) s.movedRow[sel.selplatform] = 1;
  if (sel.selwire >= 0 && sel.selwire < kWireRows) s.movedWire[sel.selwire] = 1;
  for (int r = 0; r <= level.highestplatform && r <= kPlatformScanLast; ++r)
    if (level.platforms[r].selected) s.movedRow[r] = 1;
  for (int w = 0; w <= level.highestwire && w <= kWireScanLast; ++w) {
    const Wire& wire = level.wires[w];
    if (wire.inuse && std::any_of(wire.ptflag.begin(), wire.ptflag.end(), [](int16_t f) { return f != 0; }))
      s.movedWire[w] = 1;
  }
}

// Rows compared: up to the high-water marks, never the palette's preview rows (4998, which
// the palette borrows while it draws) nor the spare rows that no scan visits.
int platformRowsInPlay(const Level& level) { return std::min<int>(level.highestplatform, kPlatformAllocLast) + 1; }
int wireRowsInPlay(const Level& level) { return std::min<int>(level.highestwire, kWireScanLast - 1) + 1; }

void takeSnapshot(EditorContext& game) {
  GestureSnapshot& s = game.editor.history.snapshot;
  const Level& level = game.level;
  s.valid = isEditMode(game.loop.mode);
  if (!s.valid) return;
  s.mode = game.loop.mode;
  s.platformCount = platformRowsInPlay(level);
  s.wireCount = wireRowsInPlay(level);
  s.platforms.assign(level.platforms.begin(), level.platforms.begin() + s.platformCount);
  s.strings.resize(s.platformCount);
  for (int r = 0; r < s.platformCount; ++r) {
    // Only the texts an edit can change; the assignments reuse the copies' storage.
    s.strings[r].options = level.strings[r].options;
    s.strings[r].text = level.strings[r].text;
    s.strings[r].kindtext = level.strings[r].kindtext;
  }
  s.wires.assign(level.wires.begin(), level.wires.begin() + s.wireCount);
  s.header = headerOf(level.info);
  s.movedRow.assign(kPlatformRows, 0);
  s.movedWire.assign(kWireRows, 0);
  markSelection(game);
}

HistoryStep compareWithSnapshot(EditorContext& game) {
  GestureSnapshot& s = game.editor.history.snapshot;
  Level& level = game.level;
  HistoryStep step;
  const Platform blank;
  const PlatformStrings blankText;
  const int rows = std::max(s.platformCount, platformRowsInPlay(level));
  for (int r = 0; r < rows; ++r) {
    const Platform& now = level.platforms[r];
    const bool known = r < s.platformCount;
    const Platform& was = known ? s.platforms[r] : blank;
    if (!was.inuse && !now.inuse) continue;
    const PlatformStrings& wasText = known ? s.strings[r] : blankText;
    if (sameEdit(was, wasText, now, level.strings[r], s.movedRow[r] != 0)) continue;
    PlatformChange c{r, was, now, wasText, level.strings[r]};
    c.afterText.texture.clear();  // run time only; the row keeps its own
    step.platforms.push_back(std::move(c));
  }
  Wire blankWire;
  blankWire.px.fill(-1);
  blankWire.py.fill(-1);
  blankWire.ptlink.fill(kLinkNone);
  const int wires = std::max(s.wireCount, wireRowsInPlay(level));
  for (int w = 0; w < wires; ++w) {
    const Wire& now = level.wires[w];
    const Wire& was = w < s.wireCount ? s.wires[w] : blankWire;
    if (!was.inuse && !now.inuse) continue;
    if (sameWire(was, now, s.movedWire[w] != 0)) continue;
    step.wires.push_back(WireChange{w, was, now});
  }
  const HeaderRecord header = headerOf(level.info);
  if (!(header == s.header)) {
    step.headerChanged = true;
    step.headerBefore = s.header;
    step.headerAfter = header;
  }
  step.bytes = stepBytes(step);
  return step;
}

void record(EditorContext& game, HistoryStep step, Mode m) {
  HistoryTimeline* t = timelineFor(game, m);
  if (!t) return;
  for (const HistoryStep& r : t->redo) t->bytes -= r.bytes;
  t->redo.clear();
  t->bytes += step.bytes;
  t->undo.push_back(std::move(step));
  // The newest step stays even alone over the cap: it is the one the author expects back.
  const size_t cap = game.editor.history.byteCap;
  while (t->bytes > cap && t->undo.size() > 1) {
    t->bytes -= t->undo.front().bytes;
    t->undo.pop_front();
  }
  markEdited(game, m);
}

// ---- restoring ----

void restoreRow(EditorContext& game, int r, const Platform& rec, const PlatformStrings& text) {
  Level& level = game.level;
  Platform& p = level.platforms[r];
  // The selection is the editor's present, not the past's.
  const Flag selected = p.inuse && rec.inuse ? p.selected : kFalse;
  p = rec;
  p.selected = selected;
  PlatformStrings& t = level.strings[r];
  t.options = text.options;
  t.text = text.text;
  t.kindtext = text.kindtext;
  if (!rec.inuse) t.texture.clear();
  if (p.inuse && r > level.highestplatform) level.highestplatform = static_cast<int16_t>(r);
}

void restoreWire(EditorContext& game, int w, const Wire& rec) {
  Level& level = game.level;
  Wire& wire = level.wires[w];
  const auto flags = wire.inuse && rec.inuse ? wire.ptflag : decltype(wire.ptflag){};
  wire = rec;
  wire.ptflag = flags;
  wire.dirty = kTrue;
  if (wire.inuse && w > level.highestwire) level.highestwire = static_cast<int16_t>(w);
}

void apply(EditorContext& game, const HistoryStep& step, bool forward) {
  for (const PlatformChange& c : step.platforms)
    restoreRow(game, c.row, forward ? c.after : c.before, forward ? c.afterText : c.beforeText);
  for (const WireChange& c : step.wires) restoreWire(game, c.row, forward ? c.after : c.before);
  if (step.headerChanged) applyHeader(game, forward ? step.headerAfter : step.headerBefore);

  // Nothing may stay selected, hovered or pressed in a row that is gone.
  const Level& level = game.level;
  SelectionState& sel = game.selection;
  const auto gone = [&](int r) { return r >= 0 && r < kPlatformRows && !level.platforms[r].inuse; };
  if (gone(sel.selplatform)) sel.selplatform = -1;
  if (gone(sel.hoverplatform)) sel.hoverplatform = -1;
  if (gone(game.machines.pushbutton)) game.machines.pushbutton = -1;
  if (sel.selwire >= 0 && sel.selwire < kWireRows && !level.wires[sel.selwire].inuse) {
    sel.selwire = -1;
    sel.selend = -1;
  }
  if (numericEntryOpen(game) && (game.editor.entry.row < 0 || gone(game.editor.entry.row))) closeNumericEntry(game);
  rowsChanged(game);
}

// The rows a step would put back still hold what the step left in them (or found, for a
// redo). Anything else means the tables changed outside the editor's gestures (the player's
// rows removed on entering the map editor, a level replaced): the history no longer fits
// them, and restoring it would overwrite rows it knows nothing about.
bool stillStands(const EditorContext& game, const HistoryStep& s, bool forward) {
  const Level& level = game.level;
  for (const PlatformChange& c : s.platforms) {
    const Platform& expect = forward ? c.before : c.after;
    const PlatformStrings& expectText = forward ? c.beforeText : c.afterText;
    if (!sameEdit(expect, expectText, level.platforms[c.row], level.strings[c.row], false)) return false;
  }
  for (const WireChange& c : s.wires)
    if (!sameWire(forward ? c.before : c.after, level.wires[c.row], false)) return false;
  return true;
}

bool takeStep(EditorContext& game, bool forward) {
  noteMode(game);
  HistoryState& h = game.editor.history;
  HistoryTimeline* t = timelineFor(game, game.loop.mode);
  if (!t || h.depth > 0) return false;
  auto& from = forward ? t->redo : t->undo;
  auto& to = forward ? t->undo : t->redo;
  if (from.empty()) return false;
  if (!stillStands(game, from.back(), forward)) {
    clearTimeline(*t);
    return false;
  }
  HistoryStep s = std::move(from.back());
  from.pop_back();
  apply(game, s, forward);
  to.push_back(std::move(s));
  markEdited(game, game.loop.mode);
  return true;
}

// ---- the editor's keys ----

// The arrow keys move the selected object, or the group (its rows and flagged wire ends).
bool nudge(EditorContext& game, float dx, float dy) {
  Level& level = game.level;
  SelectionState& sel = game.selection;
  std::vector<int> rows;
  std::vector<int> wires;
  if (sel.multiselect) {
    for (int r = 0; r <= level.highestplatform && r <= kPlatformScanLast; ++r)
      if (level.platforms[r].selected && isEditable(game, r)) rows.push_back(r);
    for (int w = 0; w <= level.highestwire && w <= kWireScanLast; ++w)
      if (isEditableWire(game, w) &&
          std::any_of(level.wires[w].ptflag.begin(), level.wires[w].ptflag.end(), [](int16_t f) { return f != 0; }))
        wires.push_back(w);
  } else if (isEditable(game, sel.selplatform)) {
    rows.push_back(sel.selplatform);
  }
  if (rows.empty() && wires.empty()) return false;

  beginGesture(game);
  for (const int r : rows) {
    level.platforms[r].x += dx;
    level.platforms[r].y += dy;
    touchRow(game, r);
  }
  for (const int w : wires) {
    Wire& wire = level.wires[w];
    for (int j = 0; j < kWirePoints; ++j) {
      if (!wire.ptflag[j] || wirePointEmpty(wire, j)) continue;
      wire.px[j] += dx;
      wire.py[j] += dy;
    }
    wire.dirty = kTrue;
    touchWire(game, w);
  }
  if (sel.multiselect) {
    LevelBox& b = sel.groupbox;
    b.x1 += dx;
    b.x2 += dx;
    b.y1 += dy;
    b.y2 += dy;
  }
  rowsChanged(game);
  endGesture(game);
  return true;
}

// ---- the status line ----

// The pick tools and the wiring speak first (a port under the pointer, what the next click
// does); otherwise the selection's place and size, and for a wire what it joins.
std::string statusText(EditorContext& game) {
  std::string wiring = wiringStatusText(game);
  if (!wiring.empty()) return wiring;
  const Level& level = game.level;
  const SelectionState& sel = game.selection;
  if (sel.selplatform >= 0 && sel.selplatform < kPlatformRows && level.platforms[sel.selplatform].inuse) {
    const Platform& p = level.platforms[sel.selplatform];
    std::string line = "x ";
    line += formatFloat(p.x);
    line += "   y ";
    line += formatFloat(p.y);
    line += "   w ";
    line += formatFloat(p.w);
    line += "   h ";
    line += formatFloat(p.h);
    return line;
  }
  if (sel.selwire >= 0 && sel.selwire < kWireRows && level.wires[sel.selwire].inuse && sel.selend >= 0 &&
      sel.selend < kWirePoints) {
    const Wire& w = level.wires[sel.selwire];
    std::string line = wireJoinText(game, sel.selwire);
    line += "   end ";
    line += std::to_string(sel.selend);
    line += "   x ";
    line += formatFloat(w.px[sel.selend]);
    line += "   y ";
    line += formatFloat(w.py[sel.selend]);
    return line;
  }
  return {};
}

// The volume icons take the last 205 pixels of the bottom edge (render/hud.cpp).
constexpr int kVolumeIconsWidth = 205;
constexpr int kStatusHeight = 16;
constexpr int kStatusMinWidth = 180;

void showStatusLine(EditorContext& game, Host& host) {
  HistoryState& h = game.editor.history;
  if (h.statusLabel < 0) return;
  const ControlId label = h.statusLabel;
  Control& c = control(game.ui, label);
  const ControlId holder = c.parent == kNoControl ? label : c.parent;
  const bool shown = isEditMode(game.loop.mode) && !game.loop.levelcomplete;
  control(game.ui, holder).visible = shown;

  if (!h.notice.empty()) {
    const uint32_t now = host.ticks();
    if (!h.noticeClock) {
      h.noticeClock = kTrue;
      h.noticeSince = now;
    }
    if (now - h.noticeSince >= kNoticeTime) h.notice.clear();
  }
  if (!shown) return;

  // Along the bottom edge right of the palette; above the palette when it leaves no room,
  // or too little for the words of this moment (a pick tool's explanation is long).
  // An upload under way holds the line until its answer comes.
  const std::string& progress = game.editor.entry.uploadProgress;
  c.caption = !progress.empty() ? progress : h.notice.empty() ? statusText(game) : h.notice;
  const PaletteState& pal = game.editor.palette;
  const int w = game.view.drawwidth, ht = game.view.drawheight;
  const int right = w - kVolumeIconsWidth;
  int x = pal.width > 0 ? pal.left + pal.width + 12 : pal.left;
  int y = ht - kStatusHeight - 2;
  const int needed = std::max(kStatusMinWidth, game.render.window.textWidth(c.caption, c.textSize));
  if (right - x < needed) {
    x = pal.left;
    y = (pal.height > 0 ? pal.top : ht - 110) - kStatusHeight - 4;
  }
  Control& place = control(game.ui, holder);
  place.x = x;
  place.y = y;
  c.w = std::max(kStatusMinWidth, right - x);
  c.h = kStatusHeight;
}

void autosave(EditorContext& game, Host& host) {
  HistoryState& h = game.editor.history;
  if (game.loop.mode != Mode::MapEdit || !h.autosavePending) return;
  const uint32_t now = host.ticks();
  if (!h.autosaveClock) {
    h.autosaveClock = kTrue;
    h.autosaveSince = now;
    return;
  }
  if (now - h.autosaveSince < kAutosaveInterval) return;
  const auto file = autosavePath(game);
  if (keepAuthorsMap(game)) {
    h.autosavePending = kFalse;
    h.autosaveClock = kFalse;
    return;
  }
  std::fprintf(stderr, "fizzmarsh: autosave could not write %s\n", file.c_str());
  showNotice(game, std::string("Autosave could not write ") + file.string() + ".");
  h.autosaveSince = now;  // tried again in 30 s
}

}  // namespace

void beginGesture(EditorContext& game) {
  HistoryState& h = game.editor.history;
  if (h.depth++ > 0) return;
  noteMode(game);
  takeSnapshot(game);
}

void endGesture(EditorContext& game) {
  HistoryState& h = game.editor.history;
  if (h.depth == 0) return;
  if (--h.depth > 0) return;
  GestureSnapshot& s = h.snapshot;
  if (!s.valid) return;
  s.valid = false;
  if (game.loop.mode != s.mode) return;  // the gesture ended in another mode: not an edit
  markSelection(game);
  HistoryStep step = compareWithSnapshot(game);
  if (step.platforms.empty() && step.wires.empty() && !step.headerChanged) return;
  record(game, std::move(step), s.mode);
}

void touchRow(EditorContext& game, int row) {
  GestureSnapshot& s = game.editor.history.snapshot;
  if (game.editor.history.depth > 0 && s.valid && row >= 0 && row < kPlatformRows) s.movedRow[row] = 1;
}

void touchWire(EditorContext& game, int w) {
  GestureSnapshot& s = game.editor.history.snapshot;
  if (game.editor.history.depth > 0 && s.valid && w >= 0 && w < kWireRows) s.movedWire[w] = 1;
}

bool undo(EditorContext& game) { return takeStep(game, false); }
bool redo(EditorContext& game) { return takeStep(game, true); }

void clearHistory(EditorContext& game) {
  HistoryState& h = game.editor.history;
  for (HistoryTimeline& t : h.timelines) clearTimeline(t);
  h.depth = 0;
  h.snapshot.valid = false;
  h.unsaved = kFalse;
  h.autosavePending = kFalse;
  h.autosaveClock = kFalse;
}

size_t undoSteps(const EditorContext& game) {
  const HistoryState& h = game.editor.history;
  const Mode m = game.loop.mode;
  return m == Mode::MapEdit ? h.timelines[0].undo.size() : m == Mode::GameEdit ? h.timelines[1].undo.size() : 0;
}
size_t redoSteps(const EditorContext& game) {
  const HistoryState& h = game.editor.history;
  const Mode m = game.loop.mode;
  return m == Mode::MapEdit ? h.timelines[0].redo.size() : m == Mode::GameEdit ? h.timelines[1].redo.size() : 0;
}

bool editorKeyDown(EditorContext& game, Host&, std::string_view key, uint8_t modifiers) {
  if (!isEditMode(game.loop.mode) || (modifiers & kAltHeld)) return false;
  const bool ctrl = modifiers & kCtrlHeld, shift = modifiers & kShiftHeld;
  if (ctrl) {
    if (key == "Z" && !shift) {
      undo(game);
      return true;
    }
    if (key == "Y" || (key == "Z" && shift)) {
      redo(game);
      return true;
    }
    // Saving belongs to the author: in play-edit the file is the level's, not the player's.
    if (key == "S" && game.loop.mode == Mode::MapEdit) {
      saveToLastFile(game);
      return true;
    }
    return false;
  }
  if (game.editor.history.depth > 0) return false;  // a drag holds the selection
  const float by = shift ? 1.0f : 10.0f;
  if (key == "Left") return nudge(game, -by, 0);
  if (key == "Right") return nudge(game, by, 0);
  if (key == "Up") return nudge(game, 0, -by);
  if (key == "Down") return nudge(game, 0, by);
  return false;
}

void autosaveTick(EditorContext& game, Host& host) {
  noteMode(game);
  showStatusLine(game, host);
  autosave(game, host);
}

std::filesystem::path autosavePath(const EditorContext& game) {
  return gamePath(game.folders.user, "\\levels\\mapedit.physm");
}

std::filesystem::path keptNotePath(const EditorContext& game) {
  return gamePath(game.folders.user, "\\levels\\mapedit.where");
}

uint64_t textStamp(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

void noteLastFileStamp(EditorContext& game, std::string_view bytes) {
  HistoryState& h = game.editor.history;
  h.lastFileStamp = textStamp(bytes);
  h.lastFileStampKnown = kTrue;
}

bool keepAuthorsMap(EditorContext& game) {
  const auto file = autosavePath(game);
  if (!ensureParentFolder(file) || !writeLevel(game, file, authorWriteRules(false))) return false;
  const HistoryState& h = game.editor.history;
  std::string note;
  if (!h.lastFile.empty()) note += "file=" + h.lastFile.string() + "\r\n";
  note += std::string("unsaved=") + (h.unsaved ? "1" : "0") + "\r\n";
  if (!h.lastFile.empty() && h.lastFileStampKnown) note += "stamp=" + std::to_string(h.lastFileStamp) + "\r\n";
  // Without its note the copy still restores, as unsaved work with no file of its own.
  if (!writeFileAtomically(keptNotePath(game), note)) {
    std::error_code ec;
    std::filesystem::remove(keptNotePath(game), ec);
  }
  return true;
}

void restoreKeptNote(EditorContext& game) {
  HistoryState& h = game.editor.history;
  h.lastFile.clear();
  h.lastFileStampKnown = kFalse;
  h.unsaved = kTrue;
  const auto note = readFileBytes(keptNotePath(game));
  if (!note) return;
  // A note older than the copy it stands beside (the copy written, the note not) would
  // name the wrong state: the copy then counts as unsaved work.
  std::error_code ec1, ec2;
  const auto copyTime = std::filesystem::last_write_time(autosavePath(game), ec1);
  const auto noteTime = std::filesystem::last_write_time(keptNotePath(game), ec2);
  if (ec1 || ec2 || noteTime < copyTime) return;
  std::filesystem::path file;
  bool unsaved = true;
  for (std::string_view line : splitText(*note, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (startsWith(line, "file=")) file = std::filesystem::path(std::string(line.substr(5)));
    else if (line == "unsaved=0") unsaved = false;
    else if (startsWith(line, "stamp=")) {
      const std::string_view digits = line.substr(6);
      uint64_t v = 0;
      const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
      h.lastFileStamp = v;
      h.lastFileStampKnown = toFlag(r.ec == std::errc{} && r.ptr == digits.data() + digits.size());
    }
  }
  h.lastFile = file;
  if (file.empty()) h.lastFileStampKnown = kFalse;
  h.unsaved = toFlag(unsaved || file.empty());
}

void saveToLastFile(EditorContext& game) {
  HistoryState& h = game.editor.history;
  if (h.lastFile.empty()) {
    if (h.saveAs) h.saveAs();
    return;
  }
  const std::filesystem::path file = h.lastFile;
  const auto now = readFileBytes(file);
  if (now && h.lastFileStampKnown && textStamp(*now) != h.lastFileStamp) {
    askYesNo(game,
             file.filename().string() + " was changed by another program since it was opened here. Overwrite it with this map?",
             [&game, file](bool yes) {
               if (yes) saveLevelFile(game, file);
               else showNotice(game, "Not saved: " + file.filename().string() + " keeps the other program's version.");
             });
    return;
  }
  saveLevelFile(game, file);
}

bool saveLevelFile(EditorContext& game, const std::filesystem::path& file) {
  std::error_code ec;
  if (!ensureParentFolder(file) || !writeLevel(game, file, authorWriteRules())) {
    const std::string why = std::filesystem::is_directory(file, ec) ? "it is a folder" : "the file cannot be written";
    showMessage(game, std::string("The map was not saved: ") + file.string() + " (" + why + ").");
    return false;
  }
  HistoryState& h = game.editor.history;
  h.lastFile = file;
  h.unsaved = kFalse;
  h.autosavePending = kFalse;
  h.autosaveClock = kFalse;
  if (const auto written = readFileBytes(file)) noteLastFileStamp(game, *written);
  else h.lastFileStampKnown = kFalse;

  // Saved all the same: a level in the making may lack them for a while.
  const Level& level = game.level;
  bool goal = false, spout = false;
  for (int r = 0; r <= level.highestplatform && r <= kPlatformScanLast; ++r) {
    const Platform& p = level.platforms[r];
    if (!p.inuse || p.playerplaced) continue;
    goal = goal || (p.kind == Kind::LogicBox && hasOption(p, Option::Goal));
    spout = spout || p.kind == Kind::Spout;
  }
  std::string missing;
  if (!goal) missing = "no goal box, so it can never be completed";
  if (!spout) missing += std::string(missing.empty() ? "" : ", and ") + "no spout, so no dots will fall";
  if (!missing.empty()) showMessage(game, std::string("Saved, but this map has ") + missing + ".");
  showNotice(game, std::string("Saved ") + file.filename().string() + ".");
  return true;
}

void confirmDiscard(EditorContext& game, std::function<void()> then) {
  if (!game.editor.history.unsaved) {
    then();
    return;
  }
  askYesNo(game, "This map has edits that are not saved. Discard them?", [then = std::move(then)](bool yes) {
    if (yes) then();
  });
}

void showNotice(EditorContext& game, std::string text) {
  HistoryState& h = game.editor.history;
  h.notice = std::move(text);
  h.noticeClock = kFalse;
}

}  // namespace fizz
