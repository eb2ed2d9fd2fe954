/*
 * Converts a level between the tables in LevelContext and map text. levelText writes the #info
 * keys, then each row through platLine and each wire through wireLine, and puts the separator
 * before every line. readLevelText resets the header and every table to a fresh level's, then
 * Reader::run splits the text into lines. It hands each line to infoLine, platLine or wireLine
 * according to the last header seen. Lines are read in order, so a "legacy" key changes only the
 * wire points that come after it; the writer puts it in #info, ahead of #wire.
 */
#include "level/map_file.h"

#include <algorithm>
#include <cmath>

#include "base/paths.h"
#include "base/text.h"
#include "level/level.h"
#include "level/level_context.h"

namespace fizz {

namespace fs = std::filesystem;

// Written in the same form levelText produces: the #info keys, three #plat rows and one #wire line
// with two points.
const std::string_view kNewMapTemplate =
    "$&!#info$&!name#$&!author#$&!keepstate#0$&!difficulty#1$&!vx#-187$&!vy#-185$&!maxb#40"
    "$&!time#0,0,0,$&!eff#0,0,0,$&!ents#0,0,0,$&!cchk#1,0,0,0,0,0,0,"
    "$&!ccolor#0,16777215,16711680,65280,255,16711935,$&!csize#1,1,1,0,0,0,"
    "$&!#plat"
    "$&!0:-1:0:0:10:100:0:0:0:0:0:spout:10:0:0:30:30:False::False::0:False:"
    "$&!1:-1:-220:460:30:10:280:360:0:0:0:button:90:280:360:0:0:False::False::0:False:"
    "$&!2:-1:320:410:10:100:270:400:0:0:12:logicbox:10:270:400:30:0:False:*goal*^False:False::0:False:"
    "$&!#wire"
    "$&!0:False:1:##WIRE##0,0,290,400,2,##WIRE##0,1,350,400,1,";

namespace {

// Goes before every line the writer emits; the reader turns each one back into CR LF.
constexpr std::string_view kSeparator = "$&!";
// Stands in for ':' inside a row's text column, because ':' separates the columns.
constexpr std::string_view kColonEscape = "$$$*$";
// Starts each wire point; the four items after it are the point number, x, y and link.
constexpr std::string_view kPointTag = "##WIRE##";
// platLine below writes exactly this many columns, and the reader's platLine reads c[0] to c[22],
// so a shorter row cannot be read.
constexpr int kPlatColumns = 23;

// The header seen last; it is None until the first header, and lines in that state are dropped.
enum class Section { None, Info, Plat, Wire };

// ---------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------

const char* boolText(Flag f) { return f ? "True" : "False"; }

// Each value is followed by a comma, so {-1,-1,-1} becomes "-1,-1,-1,"; readList looks only at the
// first N parts, so the trailing comma does no harm.
void appendTriple(std::string& out, const std::array<int16_t, 3>& v) {
  for (int16_t n : v) out += std::to_string(n) + ",";
}

// With no cleaner given, the text passes unchanged.
std::string cleaned(std::string (*clean)(std::string_view), const std::string& text) {
  return clean ? clean(text) : text;
}

// The columns are written in the order the reader's platLine reads them. A row whose kind is
// Unknown writes back the kind word kept at load, so the kind survives a save. Options go through
// savedOptions so this frame's inputs are not stored.
std::string platLine(int i, const Platform& p, const PlatformStrings& t, const WriteRules& rules) {
  std::string s;
  auto col = [&s](std::string_view v) {
    s.append(v);
    s.push_back(':');
  };
  col(std::to_string(i));
  col(std::to_string(p.attachedto));
  col(formatFloat(p.px));
  col(formatFloat(p.py));
  col(formatFloat(p.h));
  col(std::to_string(p.power));
  col(formatFloat(p.lastx));
  col(formatFloat(p.lasty));
  col(formatFloat(p.dx));
  col(formatFloat(p.dy));
  col(std::to_string(p.state));
  col(p.kind == Kind::Unknown ? std::string_view(t.kindtext) : kindName(p.kind));
  col(formatFloat(p.w));
  col(formatFloat(p.x));
  col(formatFloat(p.y));
  col(std::to_string(p.param));
  col(std::to_string(p.count));
  col(boolText(p.on));
  col(savedOptions(t.options));
  col(boolText(p.inactive));
  // A nail's text is its member list, rows and commas only; any other text is a caption.
  col(replaceAll(p.kind == Kind::Nail ? t.text : cleaned(rules.caption, t.text), ":", kColonEscape));
  col(std::to_string(p.color));
  col(boolText(p.hasattached));
  return s;
}

// Each point repeats the wire's index and the point number ahead of its coordinates and link. The
// points are joined only by commas, so the reader finds them all in the fourth ':' field.
std::string wireLine(int i, const Wire& w) {
  std::string s = std::to_string(i) + ":" + std::to_string(w.signal) + ":" +
                  std::to_string(w.lastpoint) + ":";
  // Writing stops at the first empty point, so no point after a gap is written.
  for (int j = 0; j < kWirePoints && !wirePointEmpty(w, j); ++j) {
    s.append(kPointTag);
    s += std::to_string(i) + "," + std::to_string(j) + "," + formatFloat(w.px[j]) + "," +
         formatFloat(w.py[j]) + "," + std::to_string(w.ptlink[j]) + ",";
  }
  return s;
}

// ---------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------

struct Reader {
  // The target tables and the report; both are borrowed for the length of one run.
  LevelContext& game;
  LoadReport& report;
  // Counts non-empty lines after the separators are expanded, headers included, so "line N" in a
  // note is a logical line of the file, not a physical one.
  int lineNo = 0;
  double legacy = 0;  // the "legacy" key; 0 = links in the old coding

  void skip(const std::string& why) {
    report.skipped.push_back("line " + std::to_string(lineNo) + ": " + why);
  }

  // A colour: 32 bits, written unsigned, read signed as well.
  static std::optional<Rgb> colour(std::string_view s) {
    // The range takes the writer's unsigned form and a negative signed form of the same colour.
    if (auto v = parseInteger(s, INT32_MIN, UINT32_MAX)) return static_cast<Rgb>(*v);
    return std::nullopt;
  }

  // "True"/"False" in any letter case, or a number (non-zero = true).
  static std::optional<bool> looseBool(std::string_view s) {
    s = trimSpaces(s);
    if (equalsNoCase(s, "true")) return true;
    if (equalsNoCase(s, "false")) return false;
    if (const auto v = parseNumber(s)) return *v != 0;
    return std::nullopt;
  }

  // Old files coded the second port and wire ends in blocks of 1000.
  int convertLink(int c) const {
    // Without a "legacy" key, each old block of 1000 is moved to a block of 5000. For example,
    // 1003 becomes 5003, 2003 becomes 10003, 3007 becomes 15007 and 4002 becomes 20002.
    if (legacy != 0) return c;
    if (c >= 4000) return c + 16000;
    if (c >= 3000) return c + 12000;
    if (c >= 2000) return c + 8000;
    if (c >= 1000) return c + 4000;
    return c;
  }

  // A link names a row when its block offset is a scanned row: -1, p, 5000 + p, the old
  // third block (10000 + p, kept although nothing reads it), 15000 + w and 20000 + w.
  static bool linkNamesRow(int c) {
    // A code passes only as kLinkNone, or as one of the first five blocks of kPlatformRows whose
    // offset within its block is at most kPlatformScanLast.
    return c == kLinkNone || (c >= 0 && c < 5 * kPlatformRows && c % kPlatformRows <= kPlatformScanLast);
  }

  template <size_t N, typename T, typename Conv>
  bool readList(std::string_view value, std::array<T, N>& out, Conv conv) {
    const auto parts = splitText(value, ',');
    if (parts.size() < N) return false;
    std::array<T, N> got{};
    for (size_t k = 0; k < N; ++k) {
      const auto v = conv(parts[k]);
      if (!v) return false;
      got[k] = *v;
    }
    out = got;
    return true;
  }

  void infoLine(std::string_view line) {
    // The key is the part before the first '#' and the value the part after it; amt also uses a
    // third part. Unknown keys are ignored without a note.
    const auto parts = splitText(line, '#');
    const std::string_view key = parts[0];
    const std::string_view value = parts.size() > 1 ? parts[1] : std::string_view{};
    LevelInfo& info = game.level.info;
    const auto int16 = [](std::string_view s) -> std::optional<int16_t> {
      if (auto v = parseInteger(s, INT16_MIN, INT16_MAX)) return static_cast<int16_t>(*v);
      return std::nullopt;
    };
    const auto flag = [](std::string_view s) -> std::optional<Flag> {
      if (auto v = parseNumber(s)) return toFlag(*v != 0);
      return std::nullopt;
    };
    bool good = true;
    if (key == "name") {
      info.name = std::string(value);
    } else if (key == "author") {
      info.author = std::string(value);
    } else if (key == "keepstate") {
      // Any non-zero number is stored as 1.
      if (auto v = parseNumber(value)) info.keepstate = *v != 0 ? 1 : 0; else good = false;
    } else if (key == "difficulty") {
      if (auto v = int16(value)) info.difficulty = *v; else good = false;
    } else if (key == "vx" || key == "vy") {
      if (auto v = parseNumber(value)) {
        // The file keeps the view position minus half the drawing area; this adds the half back,
        // and levelText subtracts it. The size used is the view's size at the time of the load.
        if (key == "vx") info.viewx = static_cast<float>(*v + game.view.drawwidth / 2.0);
        else info.viewy = static_cast<float>(*v + game.view.drawheight / 2.0);
      } else {
        good = false;
      }
    } else if (key == "legacy") {
      // An unreadable value counts as 0, the old coding, and gets no note.
      legacy = parseNumber(value).value_or(0);
    } else if (key == "maxb") {
      if (auto v = parseInteger(value, INT32_MIN, INT32_MAX)) {
        // An out-of-range count is noted but still applied, clamped: maxb#-5 gives 0 dots.
        if (*v > kDotRows || *v < 0)
          skip("maxb " + std::to_string(*v) + " is outside 0.." + std::to_string(kDotRows) + ", clamped");
        setDotCount(game, static_cast<int>(std::clamp<int64_t>(*v, 0, kDotRows)));
      } else {
        good = false;
      }
    } else if (key == "time") {
      good = readList(value, info.timegoal, int16);
    } else if (key == "eff") {
      good = readList(value, info.effgoal, int16);
    } else if (key == "ents") {
      good = readList(value, info.entsgoal, int16);
    } else if (key == "cchk") {
      good = readList(value, info.colorflags, flag);
    } else if (key == "ccolor") {
      good = readList(value, info.colors, colour);
    } else if (key == "csize") {
      good = readList(value, info.sizeflags, flag);
    } else if (key == "amt") {
      // "amt#k#n": an index outside the palette fails like an unreadable value.
      const auto k = parseInteger(value, 0, kPaletteEntries - 1);
      const auto n = parts.size() > 2 ? parseInteger(parts[2], INT32_MIN, INT32_MAX) : std::nullopt;
      if (k && n) info.amt[*k] = static_cast<int32_t>(*n); else good = false;
    }
    // A key that fails sets none of its fields and gets one note.
    if (!good) skip("#info key \"" + std::string(key) + "\" has an unreadable value, ignored");
  }

  // All 23 columns are parsed into a local row first, and the row is stored only when every column
  // was readable. A bad row therefore leaves its slot as the reset left it.
  void platLine(std::string_view line) {
    const auto c = splitText(line, ':');
    if (c.size() < kPlatColumns) {
      skip("#plat row has " + std::to_string(c.size()) + " of 23 columns, skipped");
      return;
    }
    const auto index = parseInteger(c[0], INT32_MIN, INT32_MAX);
    if (!index) return skip("#plat row index \"" + std::string(c[0]) + "\" is not a number, row skipped");
    if (*index < 0 || *index > kPlatformScanLast)
      return skip("#plat row index " + std::to_string(*index) + " is outside 0..4998, row skipped");

    Platform p;
    PlatformStrings t;
    p.inuse = kTrue;
    p.fresh = kTrue;
    bool good = true;
    std::string bad;
    // Each parser returns 0 on failure so parsing goes on; bad ends up naming the last unreadable
    // column.
    auto real = [&](int k) -> float {
      const auto v = parseNumber(c[k]);
      if (!v) { good = false; bad = std::to_string(k); return 0; }
      return static_cast<float>(*v);
    };
    auto integer = [&](int k) -> int32_t {
      const auto v = parseInteger(c[k], INT32_MIN, INT32_MAX);
      if (!v) { good = false; bad = std::to_string(k); return 0; }
      return static_cast<int32_t>(*v);
    };
    auto loose = [&](int k) -> Flag {
      const auto v = looseBool(c[k]);
      if (!v) { good = false; bad = std::to_string(k); return kFalse; }
      return toFlag(*v);
    };

    const int32_t attached = integer(1);
    p.px = real(2);
    p.py = real(3);
    p.h = real(4);
    p.power = integer(5);
    p.lastx = real(6);
    p.lasty = real(7);
    p.dx = real(8);
    p.dy = real(9);
    // The restore value is read from the same column, so a reset returns to the loaded state;
    // count does the same below.
    p.state = p.statestart = integer(10);
    p.kind = kindFromName(c[11]);
    if (p.kind == Kind::Unknown) t.kindtext = std::string(c[11]);
    p.w = real(12);
    p.x = real(13);
    p.y = real(14);
    p.param = integer(15);
    p.count = p.countstart = integer(16);
    // on is true only for the exact word "True", while onstart takes any case or a number. "1"
    // therefore gives on false and onstart true. loose(17) also makes the row fail when the column
    // is unreadable.
    p.on = toFlag(c[17] == "True");
    p.onstart = loose(17);
    p.inactive = loose(19);
    // Reverses the colon escape applied by the writer's platLine.
    t.text = replaceAll(c[20], kColonEscape, ":");
    if (const auto rgb = colour(c[21])) p.color = *rgb;
    else { good = false; bad = "21"; }
    p.hasattached = loose(22);
    if (!good) return skip("#plat row " + std::to_string(*index) + ": column " + bad + " is unreadable, row skipped");

    // A bad attachment does not drop the row; the row is kept, detached.
    if (attached < -1 || attached > kPlatformScanLast) {
      skip("#plat row " + std::to_string(*index) + " carries row " + std::to_string(attached) +
           ", which is outside the table; attachment cut");
      p.attachedto = -1;
    } else {
      p.attachedto = static_cast<int16_t>(attached);
    }
    if (p.kind == Kind::Unknown)
      skip("#plat row " + std::to_string(*index) + " has the unknown kind \"" + t.kindtext + "\", kept as it is");
    // Rows of this kind always load switched off, whatever the file says.
    if (p.kind == Kind::CircleHydraulic) p.on = p.onstart = kFalse;

    const int i = static_cast<int>(*index);
    // The tables were cleared for this read: a row in use came earlier in the same file.
    const bool again = game.level.platforms[i].inuse != kFalse;
    // The later row wins, and the row is counted only once in platformsRead.
    if (again) skip("#plat row " + std::to_string(i) + " is given twice, the earlier one dropped");
    game.level.platforms[i] = p;
    game.level.strings[i] = std::move(t);
    // Options are applied through the level after the row is stored, from column 18, which the
    // checks above never parse.
    setOptions(game.level, i, c[18]);
    // readLevelText reset this to 0, so it ends as the largest row index read.
    game.level.highestplatform = std::max<int16_t>(game.level.highestplatform, static_cast<int16_t>(i));
    if (!again) ++report.platformsRead;
  }

  // Called by wire lines and by points, so a point naming a wire without its own #wire line still
  // puts that wire in use with its reset values.
  void claimWire(int w) {
    Wire& wire = game.level.wires[w];
    wire.inuse = kTrue;
    game.level.highestwire = std::max<int16_t>(game.level.highestwire, static_cast<int16_t>(w));
  }

  void wireLine(std::string_view line) {
    const auto parts = splitText(line, ':');
    if (parts.size() < 3) return skip("#wire line has fewer than three fields, skipped");
    const auto w = parseInteger(parts[0], INT32_MIN, INT32_MAX);
    if (!w) return skip("#wire index \"" + std::string(parts[0]) + "\" is not a number, wire skipped");
    if (*w < 0 || *w > kWireScanLast)
      return skip("#wire index " + std::to_string(*w) + " is outside 0..4998, wire skipped");
    std::optional<int64_t> signal;
    const std::string_view sig = trimSpaces(parts[1]);
    // The words are taken before numbers: "True" gives kWireSignalFull and "False" gives 0.
    if (sig == "True") signal = kWireSignalFull;
    else if (sig == "False") signal = 0;
    else signal = parseInteger(sig, INT16_MIN, INT16_MAX);
    const auto lastpoint = parseInteger(parts[2], INT16_MIN, INT16_MAX);
    if (!signal || !lastpoint)
      return skip("#wire " + std::to_string(*w) + ": signal or last point is unreadable, wire skipped");

    claimWire(static_cast<int>(*w));
    Wire& wire = game.level.wires[*w];
    wire.signal = static_cast<int16_t>(*signal);
    // An out-of-range last point is clamped and noted, not refused: -3 becomes 0.
    wire.lastpoint = static_cast<int16_t>(std::clamp<int64_t>(*lastpoint, 0, kWirePoints - 1));
    if (wire.lastpoint != *lastpoint)
      skip("#wire " + std::to_string(*w) + ": last point " + std::to_string(*lastpoint) + " clamped to 0..19");
    ++report.wiresRead;

    if (parts.size() < 4) return;
    const auto items = splitText(parts[3], ',');
    // The point's four values are visited too but skipped, because none of them starts with the
    // tag.
    for (size_t k = 0; k < items.size(); ++k) {
      if (!startsWith(items[k], kPointTag)) continue;  // stray items up to the next point are ignored
      pointItem(items, k);
    }
  }

  // items[k] is "##WIRE##w"; the next four items are j, px, py and ptlink.
  void pointItem(const std::vector<std::string_view>& items, size_t k) {
    // The wire named after the tag receives the point, even when it differs from the line's own
    // wire.
    const auto owner = parseNumber(items[k].substr(kPointTag.size()));
    if (!owner) return skip("wire point names an unreadable wire, point skipped");
    // Compared before the cast: a number past any integer's range has no integer to cast to.
    const double whole = std::floor(*owner);
    if (whole < 0 || whole > kWireScanLast)
      return skip("wire point names wire " + std::string(items[k].substr(kPointTag.size())) + ", outside 0..4998, point skipped");
    const int64_t w = static_cast<int64_t>(whole);
    // The four values after the tag must all be present, so k + 4 has to be a valid item.
    if (k + 4 >= items.size())
      return skip("wire " + std::to_string(w) + ": point is cut short, skipped");
    const auto j = parseInteger(items[k + 1], INT32_MIN, INT32_MAX);
    const auto x = parseNumber(items[k + 2]);
    const auto y = parseNumber(items[k + 3]);
    const auto link = parseInteger(items[k + 4], INT32_MIN, INT32_MAX);
    if (!j || !x || !y || !link)
      return skip("wire " + std::to_string(w) + ": a point has unreadable numbers, point skipped");
    if (*j < 0 || *j >= kWirePoints)
      return skip("wire " + std::to_string(w) + ": point number " + std::to_string(*j) + " is outside 0..19, point skipped");

    claimWire(static_cast<int>(w));
    Wire& wire = game.level.wires[w];
    // Halving the range leaves room for convertLink's additions of up to 16000 without int
    // overflow.
    int code = static_cast<int>(std::clamp<int64_t>(*link, INT32_MIN / 2, INT32_MAX / 2));
    code = convertLink(code);
    // A link naming no row is cut, but the point's position is still stored.
    if (!linkNamesRow(code)) {
      skip("wire " + std::to_string(w) + " point " + std::to_string(*j) + ": link " + std::to_string(code) +
           " names no row, point left free");
      code = kLinkNone;
    }
    wire.px[*j] = static_cast<float>(*x);
    wire.py[*j] = static_cast<float>(*y);
    wire.ptlink[*j] = static_cast<int16_t>(code);
    wire.ptflag[*j] = 0;
  }

  void run(std::string_view text) {
    // Files saved with real CR LF breaks, or with a mix of both, end up as the same line list.
    const std::string lines = replaceAll(text, kSeparator, "\r\n");
    Section section = Section::None;
    size_t from = 0;
    while (from < lines.size()) {
      size_t at = lines.find('\n', from);
      if (at == std::string::npos) at = lines.size();
      std::string_view line(lines.data() + from, at - from);
      from = at + 1;
      // Only one trailing '\r' is removed; a blank line is skipped and not counted.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) continue;
      ++lineNo;
      // A header must match exactly, with no spaces or other letter case.
      if (line == "#info") { section = Section::Info; continue; }
      if (line == "#plat") { section = Section::Plat; continue; }
      if (line == "#wire") { section = Section::Wire; continue; }
      switch (section) {
        case Section::Info: infoLine(line); break;
        case Section::Plat: platLine(line); break;
        case Section::Wire: wireLine(line); break;
        case Section::None: break;  // lines before the first header are ignored
      }
    }
  }
};

}  // namespace

// On failure error says whether the path is a folder; on success error is left untouched.
std::optional<std::string> readMapFile(const fs::path& path, std::string& error) {
  auto text = readFileBytes(path);
  if (!text) {
    std::error_code ec;
    error = fs::is_directory(path, ec) ? "\"" + path.string() + "\" is a folder"
                                       : "cannot read \"" + path.string() + "\"";
  }
  return text;
}

// The defaults are set before the read, so a key the file lacks keeps them: no "time" key leaves
// the goals at -1.
LoadReport readLevelText(LevelContext& game, std::string_view text) {
  LoadReport report;
  Level& level = game.level;
  LevelInfo& info = level.info;
  level.highestwire = 0;
  level.highestplatform = 0;
  info.name = "Untitled";
  info.author = "Anonymous";
  info.difficulty = 1;
  info.timegoal = info.effgoal = info.entsgoal = {-1, -1, -1};
  info.colorflags = {kTrue, kFalse, kFalse, kFalse, kFalse, kFalse, kFalse};
  info.sizeflags = {kTrue, kTrue, kTrue, kFalse, kFalse, kFalse};
  info.maxdots = 40;  // the dots slider moved to 40
  resetPalette(info);

  // Free every row, and give each a blank record so no run-time state of the previous
  // level (a player-placed mark, a wire's pulse) survives into this one.
  clearLevel(level);
  // Every row is reset here, beyond the scanned range too.
  for (int i = 0; i < kPlatformRows; ++i) {
    clearRow(level, i);
    level.platforms[i].fresh = kTrue;
  }
  for (Wire& w : level.wires) {
    w = Wire{};
    w.px.fill(-1);
    w.py.fill(-1);
    w.ptlink.fill(kLinkNone);
  }

  Reader reader{game, report};
  reader.run(text);
  // report.ok is always set to true here; problems inside the text show up only in skipped and
  // goals.
  report.goals = goalProblems(info);
  report.ok = true;
  return report;
}

std::string savedOptions(std::string_view options) {
  // Text without "*^" holds neither token and is returned as it is.
  if (options.find("*^") == std::string_view::npos) return std::string(options);
  std::string out = replaceAll(options, optionToken(Option::TrueInput), "");
  return replaceAll(out, optionToken(Option::FalseInput), "");
}

std::string levelText(LevelContext& game, const WriteRules& rules) {
  Level& level = game.level;
  const LevelInfo& info = level.info;
  // game is not const because a snapshot writes restore values into the rows.
  std::vector<std::string> lines;
  lines.emplace_back("#info");
  lines.push_back(std::string("name#") + cleaned(rules.title, info.name));
  lines.push_back(std::string("author#") + cleaned(rules.title, info.author));
  lines.push_back("keepstate#" + std::to_string(info.keepstate));
  lines.push_back("difficulty#" + std::to_string(info.difficulty));
  lines.push_back("vx#" + formatFloat(static_cast<float>(info.viewx - game.view.drawwidth / 2.0)));
  lines.push_back("vy#" + formatFloat(static_cast<float>(info.viewy - game.view.drawheight / 2.0)));
  // Always written, and ahead of #wire, so a reload never converts these links again.
  lines.emplace_back("legacy#1");
  lines.push_back("maxb#" + std::to_string(info.maxdots));
  std::string triple;
  appendTriple(triple = "time#", info.timegoal);
  lines.push_back(triple);
  appendTriple(triple = "eff#", info.effgoal);
  lines.push_back(triple);
  appendTriple(triple = "ents#", info.entsgoal);
  lines.push_back(triple);
  std::string flags = "cchk#";
  for (Flag f : info.colorflags) flags += f ? "1," : "0,";
  lines.push_back(flags);
  std::string colours = "ccolor#";
  for (Rgb c : info.colors) colours += std::to_string(c) + ",";
  lines.push_back(colours);
  flags = "csize#";
  for (Flag f : info.sizeflags) flags += f ? "1," : "0,";
  lines.push_back(flags);
  // Entries of 0 or less are left out, so after a reload they hold what resetPalette set.
  for (int k = 0; k <= kAllowanceScanLast; ++k)
    if (info.amt[k] > 0) lines.push_back("amt#" + std::to_string(k) + "#" + std::to_string(info.amt[k]));

  lines.emplace_back("#plat");
  for (int i = 0; i <= kPlatformScanLast; ++i) {
    Platform& p = level.platforms[i];
    // Exactly one of the two groups is written: the rows the player placed when playersParts is
    // set, the level's own rows otherwise.
    if (!p.inuse || (p.playerplaced != 0) != rules.playersParts) continue;
    // The restore values change only for the rows written, and they change before the text is
    // returned.
    if (rules.snapshot) {
      p.countstart = p.count;
      p.statestart = p.state;
      p.onstart = p.on;
    }
    lines.push_back(platLine(i, p, level.strings[i], rules));
  }
  lines.emplace_back("#wire");
  for (int i = 0; i <= kWireScanLast; ++i) {
    const Wire& w = level.wires[i];
    if (w.inuse && (w.playerplaced != 0) == rules.playersParts) lines.push_back(wireLine(i, w));
  }

  std::string text;
  // Every line, the first included, is preceded by the separator, so the text starts "$&!#info"
  // and has no separator at the end.
  for (const std::string& line : lines) {
    text.append(kSeparator);
    text.append(line);
  }
  return text;
}

bool writeLevel(LevelContext& game, const fs::path& path, const WriteRules& rules) {
  return writeTextFile(path, levelText(game, rules), true);
}

bool writeTextFile(const fs::path& path, std::string_view text, bool replace) {
  std::string bytes;
  // To append, the old content is read first and the whole file is written again through
  // writeFileAtomically. An unreadable old file means nothing is written; a missing one is treated
  // as empty.
  if (!replace) {
    std::string error;
    std::error_code ec;
    if (fs::exists(path, ec)) {
      auto old = readMapFile(path, error);
      if (!old) return false;
      bytes = std::move(*old);
    }
  }
  bytes.append(text);
  bytes.append("\r\n");
  return writeFileAtomically(path, bytes);
}

void emptyLevel(LevelContext& game) {
  Level& level = game.level;
  LevelInfo& info = level.info;
  // Only the in-use marks are cleared; the rows keep their other fields until something rewrites
  // them.
  for (int i = 0; i <= kPlatformScanLast; ++i) level.platforms[i].inuse = kFalse;
  for (int i = 0; i <= kWireScanLast; ++i) level.wires[i].inuse = kFalse;
  info.maxdots = 40;
  info.keepstate = 0;
  // Unlike readLevelText, which sets "Untitled" and "Anonymous", this leaves the title and author
  // empty.
  info.name.clear();
  info.author.clear();
  info.colorflags = {kTrue, kFalse, kFalse, kFalse, kFalse, kFalse, kFalse};
  info.sizeflags = {kTrue, kTrue, kTrue, kFalse, kFalse, kFalse};
}

void placeNewLevelSpout(LevelContext& game) {
  Level& level = game.level;
  LevelInfo& info = level.info;
  // Both the allowances and what is left of them are zeroed.
  for (int k = 0; k <= kAllowanceScanLast; ++k) info.amt[k] = info.amtleft[k] = 0;
  // Only the kind and the two marks of row 0 are set here; its other fields stay as emptyLevel
  // left them.
  level.platforms[0].inuse = kTrue;
  level.platforms[0].kind = Kind::Spout;
  level.platforms[0].selected = kFalse;
  info.viewx = info.viewy = 0;
}

}  // namespace fizz
