/*
 * Builds the hidden numeric entry box and the hidden Level Properties panel, and holds the number
 * reading and text cleaning they rely on. The panel's controls write game.level.info directly as
 * they change, except the nine goal boxes, which only applyLevelProperties reads, checks and
 * stores. The entry box carries one pending edit in game.editor.entry (tag, row, kind).
 * commitNumericEntry copies that edit, closes the box and then applies the edit by its tag inside
 * a beginGesture/endGesture pair. numberValue is the one numeric reader: isNumber adds the flag
 * checks on top of it, and entryNumber and applyAllowance go through isNumber.
 */
#include "editor/properties.h"
#include "editor/write_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "audio/sound_bank.h"
#include "editor/editor_state.h"
#include "editor/history.h"
#include "level/redraw.h"
#include "ui/dialogs.h"
#include "ui/ui.h"
#include "ui/ui_text.h"

namespace fizz {

namespace {

// The colour a title, author or goal box takes while its text passes its check; kRefused marks a
// text that fails.
constexpr Rgb kAccepted = rgb(255, 255, 255);
constexpr Rgb kRefused = rgb(255, 200, 200);
// Where openLevelProperties puts the panel back each time it opens.
constexpr int kPanelLeft = 40, kPanelTop = 40;
// An allowance tag is this prefix followed by the palette entry's index, e.g. "amount*3".
constexpr const char* kAllowancePrefix = "amount*";

// The characters a title or author may hold.
bool acceptedCharacter(char c) {
  // Compares raw bytes against ASCII ranges, so every byte of a multi-byte character fails.
  return c == ' ' || c == '+' || c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9');
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---- the numeric text ----

// Reads the digits from text[i], and, when commas are allowed, commas that follow a digit.
// Appends the digits to out; returns how many digits it read.
int readDigits(std::string_view text, size_t& i, std::string& out, bool commas) {
  int n = 0;
  while (i < text.size()) {
    if (isDigit(text[i])) {
      out += text[i];
      ++n;
    } else if (!(commas && text[i] == ',' && n > 0)) {
      break;
    }
    ++i;
  }
  return n;
}

// Accumulates the digits in a double with no sign. For example, "1F" in radix 16 gives 31. A digit
// at or above the radix, such as "8" in octal, or an empty text gives nothing.
std::optional<double> radixValue(std::string_view digits, int radix) {
  if (digits.empty()) return std::nullopt;
  double v = 0;
  for (const char c : digits) {
    int d = -1;
    if (isDigit(c)) d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0 || d >= radix) return std::nullopt;
    v = v * radix + d;
  }
  return v;
}

// ---- the panel ----

PropertiesControls& props(EditorContext& game) { return game.editor.entry.props; }

// Skips ids of controls that were never built, so callers can pass unbuilt ids.
void setColour(EditorContext& game, int id, Rgb colour) {
  if (id != kNoControl) control(game.ui, id).colour = colour;
}

void showDifficulty(EditorContext& game, int difficulty) {
  const int id = props(game).difficultyLabel;
  if (id != kNoControl) control(game.ui, id).caption = std::string(difficultyName(difficulty));
}

void showDots(EditorContext& game, int dots) {
  const int id = props(game).dotsLabel;
  if (id != kNoControl) control(game.ui, id).caption = std::to_string(dots) + " dots.";
}

void showPanelMessage(EditorContext& game, std::string text) {
  const int id = props(game).message;
  if (id != kNoControl) control(game.ui, id).caption = std::move(text);
}

// The title or author box's colour follows its text as it is typed; the level keeps the
// cleaned text.
void levelTextChanged(EditorContext& game, int box, std::string& field) {
  const std::string& text = control(game.ui, box).text;
  setColour(game, box, levelTextAccepted(text) ? kAccepted : kRefused);
  field = cleanLevelText(text);
}

// The box takes the cleaned text (Return, Apply).
void cleanLevelTextBox(EditorContext& game, int box, std::string& field) {
  if (box == kNoControl) return;
  // The recolour afterwards judges the cleaned text. It can still be refused, for example when the
  // text is all dashes or is 24 or more characters long.
  setText(game.ui, box, cleanLevelText(control(game.ui, box).text));
  levelTextChanged(game, box, field);
}

// Goal box k holds medal k % 3 of the time (k < 3), dots kept or objects goals.
template <typename Info>
auto& goalTriple(Info& info, int k) {
  // Index k runs over time (0..2), efficiency (3..5) and entities (6..8). For example, k=4 selects
  // effgoal with medal 4 % 3 = 1. The template serves both const and mutable LevelInfo.
  return k < 3 ? info.timegoal : k < 6 ? info.effgoal : info.entsgoal;
}

void buildLevelPanel(EditorContext& game, Host& host) {
  Ui& ui = game.ui;
  EntryState& entry = game.editor.entry;
  PropertiesControls& p = entry.props;
  constexpr int kWidth = 520, kHeight = 472;
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "frameLevel", kPanelLeft, kPanelTop, kWidth,
                                     kHeight, "Level Properties");
  entry.frameLevel = panel;
  // The panel stays hidden until openLevelProperties shows it.
  control(ui, panel).visible = false;
  const auto label = [&](std::string name, int x, int y, int w, std::string caption) {
    return addControl(ui, panel, ControlKind::Label, std::move(name), x, y, w, 20, std::move(caption));
  };
  const auto textBox = [&](std::string name, int x, int y, int w, int maxLength) {
    const ControlId id = addControl(ui, panel, ControlKind::TextBox, std::move(name), x, y, w, 24);
    control(ui, id).maxLength = maxLength;
    return id;
  };

  p.close = label("lblfx", kWidth - 28, 6, 18, "x");
  // The "x" label acts as a close button: goal edits made since the panel opened are dropped,
  // while other fields were already written to the level.
  control(ui, p.close).onClick = [&game] { closeLevelProperties(game); };

  // Title and author.
  label("", 16, 42, 76, "Map Title");
  p.title = textBox("txtMapTitle", 96, 40, 160, 64);
  label("", 272, 42, 56, "Author");
  p.author = textBox("txtAuthor", 330, 40, 174, 64);
  // Every keystroke stores the cleaned text in the level at once.
  control(ui, p.title).onChange = [&game](int) {
    levelTextChanged(game, game.editor.entry.props.title, game.level.info.name);
  };
  control(ui, p.author).onChange = [&game](int) {
    levelTextChanged(game, game.editor.entry.props.author, game.level.info.author);
  };
  control(ui, p.title).onCommit = [&game] {
    cleanLevelTextBox(game, game.editor.entry.props.title, game.level.info.name);
  };
  control(ui, p.author).onCommit = [&game] {
    cleanLevelTextBox(game, game.editor.entry.props.author, game.level.info.author);
  };

  // Difficulty and dots.
  label("", 16, 78, 76, "Difficulty");
  p.difficulty = addControl(ui, panel, ControlKind::ScrollBar, "hDifficulty", 96, 80, 240, 18);
  // Difficulty runs from 1 to 10; its label is taken from difficultyName.
  control(ui, p.difficulty).minValue = 1;
  control(ui, p.difficulty).maxValue = 10;
  p.difficultyLabel = label("lblDifficulty", 348, 78, 150, "Easy");
  control(ui, p.difficulty).onChange = [&game](int v) {
    game.level.info.difficulty = static_cast<int16_t>(v);
    showDifficulty(game, v);
  };
  label("", 16, 108, 76, "Dots");
  p.dots = addControl(ui, panel, ControlKind::ScrollBar, "hDots", 96, 110, 240, 18);
  control(ui, p.dots).minValue = 1;
  control(ui, p.dots).maxValue = kDotsSliderMax;
  p.dotsLabel = label("lblDots", 348, 108, 150, "40 dots.");
  // Only maxdots changes here; the dots are armed (setDotCount) by Apply.
  control(ui, p.dots).onChange = [&game](int v) {
    game.level.info.maxdots = static_cast<int16_t>(v);
    showDots(game, v);
  };

  p.keepState = addControl(ui, panel, ControlKind::CheckBox, "chkKeepState", 16, 138, 240, 24, "Keep State on Reset");
  control(ui, p.keepState).onChange = [&game](int v) { game.level.info.keepstate = v ? 1 : 0; };

  // Dot colours: "Random", then a check box and a swatch for each of the six colours.
  label("", 16, 172, 200, "Dot colours");
  // Colour check 0 is "Random" and has no swatch. Checks 1..6 pair with swatches 0..5, which is
  // why the swatch index is k - 1.
  p.colorChecks[0] = addControl(ui, panel, ControlKind::CheckBox, "chkColor0", 16, 196, 92, 24, "Random");
  for (int k = 1; k < kColorFlags; ++k) {
    // Example: k=1 sits at x=110 and k=6 at x=440, with its swatch ending at 496, inside the
    // 520-wide panel.
    const int x = 110 + (k - 1) * 66;
    p.colorChecks[static_cast<size_t>(k)] =
        addControl(ui, panel, ControlKind::CheckBox, "chkColor" + std::to_string(k), x, 196, 24, 24);
    const ControlId swatch =
        addControl(ui, panel, ControlKind::Picture, "pctColor" + std::to_string(k - 1), x + 26, 197, 30, 22);
    p.colorSwatches[static_cast<size_t>(k - 1)] = swatch;
    // Swatches start black until openLevelProperties paints them with the level's colours.
    control(ui, swatch).colour = Rgb{0};
    control(ui, swatch).onClick = [&game, k] {
      const size_t c = static_cast<size_t>(k - 1);
      // The chooser's callback captures c by value, so it still writes the right colour after this
      // loop has ended.
      openColourChooser(game, game.level.info.colors[c], [&game, c](Rgb chosen) {
        game.level.info.colors[c] = chosen;
        setColour(game, game.editor.entry.props.colorSwatches[c], chosen);
      });
    };
  }
  // colorflags uses the same indices as the checks, with 0 being Random.
  for (int k = 0; k < kColorFlags; ++k)
    control(ui, p.colorChecks[static_cast<size_t>(k)]).onChange = [&game, k](int v) {
      game.level.info.colorflags[static_cast<size_t>(k)] = toFlag(v != 0);
    };

  // Dot sizes.
  label("", 16, 230, 200, "Dot sizes");
  // Each box as wide as its word needs in the game's font, the six spread over the row.
  const char* sizes[kSizeFlags] = {"Small", "Medium", "Large", "Huge", "Giant", "Tiny"};
  std::array<int, kSizeFlags> sizeWidths{};
  int sizesWidth = 0;
  for (int k = 0; k < kSizeFlags; ++k) {
    // Each word gets at least 30 units. A box is the check mark's size, plus 6, plus the word,
    // plus 2.
    const int word = std::max(game.render.window.textWidth(sizes[k], Control{}.textSize), 30);
    sizeWidths[static_cast<size_t>(k)] = kCheckBoxSize + 6 + word + 2;
    sizesWidth += sizeWidths[static_cast<size_t>(k)];
  }
  // The width left over is shared among the five gaps between six boxes, with each gap at least 4.
  // Example: sizesWidth=400 gives (520-32-400)/5 = 17. When the boxes are too wide, the gap stays
  // at 4 and the row can run past the panel's edge.
  const int sizeGap = std::max(4, (kWidth - 32 - sizesWidth) / (kSizeFlags - 1));
  for (int k = 0, x = 16; k < kSizeFlags; x += sizeWidths[static_cast<size_t>(k)] + sizeGap, ++k) {
    const ControlId id = addControl(ui, panel, ControlKind::CheckBox, "chkSize" + std::to_string(k), x, 254,
                                    sizeWidths[static_cast<size_t>(k)], 24, sizes[k]);
    p.sizeChecks[static_cast<size_t>(k)] = id;
    control(ui, id).onChange = [&game, k](int v) {
      game.level.info.sizeflags[static_cast<size_t>(k)] = toFlag(v != 0);
    };
  }

  // Goals: a row per score, a column per medal.
  label("", 16, 292, 100, "Goals");
  const char* medals[3] = {"Gold", "Silver", "Pass"};
  const char* scores[3] = {"Time", "Eff", "Ent"};
  const char* scoreLabels[3] = {"Time", "Dots kept", "Objects"};
  // The medal columns start at x=120, 248 and 376 and line up with the goal boxes below them.
  for (int m = 0; m < 3; ++m) label("", 120 + m * 128, 292, 110, medals[m]);
  for (int s = 0; s < 3; ++s) {
    label("", 16, 318 + s * 32, 100, scoreLabels[s]);
    for (int m = 0; m < 3; ++m) {
      // s selects the score and m the medal, so k matches goalTriple's order and k % 3 == m.
      const int k = s * 3 + m;
      const ControlId id = textBox(std::string("txt") + scores[s] + medals[m], 120 + m * 128, 316 + s * 32, 110, 8);
      p.goals[static_cast<size_t>(k)] = id;
      // A box Apply refused turns white again once it holds a good number.
      control(ui, id).onChange = [&game, id](int) {
        // This handler only turns a box white. A box is marked refused only when Apply runs.
        if (goalNumber(control(game.ui, id).text)) setColour(game, id, kAccepted);
      };
    }
  }
  p.message = label("lblLMessage", 16, 410, 488, "");

  p.apply = addControl(ui, panel, ControlKind::Button, "cmdLApply", 140, 430, 110, 32, "Apply");
  control(ui, p.apply).onClick = [&game, &host] { applyLevelProperties(game, host); };
  // Upload checks the title and author, then sends the level in the tables to the level
  // server (the shell's part); one upload at a time.
  p.upload = addControl(ui, panel, ControlKind::Button, "cmdUpload", 270, 430, 110, 32, "Upload");
  control(ui, p.upload).onClick = [&game] {
    const EntryState& e = game.editor.entry;
    const std::string title = control(game.ui, e.props.title).text;
    const std::string author = control(game.ui, e.props.author).text;
    const std::string refusal = uploadRefusal(title, author);
    if (!refusal.empty()) {
      showMessage(game, refusal);
      return;
    }
    // Nothing is sent while an upload is in progress or when the shell set no uploadLevel.
    if (e.uploadProgress.empty() && e.uploadLevel) e.uploadLevel(title, author);
  };
}

void buildEntryBox(EditorContext& game, Host& host) {
  Ui& ui = game.ui;
  EntryState& entry = game.editor.entry;
  const ControlId box = addControl(ui, kNoControl, ControlKind::TextBox, "Text1", 0, 0, 85, 12);
  entry.textControl = box;
  control(ui, box).visible = false;
  // Return applies the entry and then plays the "mouse" sound; Escape (onCancel) closes the entry
  // without applying.
  control(ui, box).onCommit = [&game, &host] {
    commitNumericEntry(game, host);
    playSound(game, "mouse", 190, false, -1);
  };
  control(ui, box).onCancel = [&game] { closeNumericEntry(game); };
  // However the box is hidden, the entry is closed with it.
  control(ui, box).onHide = [&game] {
    // Clearing the tag here makes numericEntryOpen false however the box came to be hidden.
    game.editor.entry.tag.clear();
    game.editor.entry.row = -1;
  };
}

// The tags whose entry edits a platform row, as opposed to an allowance.
bool rowTag(std::string_view tag) {
  return tag == "label_caption" || tag == "logic_time" || tag == "logic_threshold" || tag == "button_threshold" ||
         tag == "logic_timeoff";
}

// Applies a settings row's entry to row i.
void applyRowEntry(EditorContext& game, std::string_view tag, int i, std::string_view text) {
  Platform& p = game.level.platforms[static_cast<size_t>(i)];
  if (tag == "label_caption") {
    // A caption is cleaned before it is stored in the row's string.
    game.level.strings[static_cast<size_t>(i)].text = cleanCaption(text);
  } else {
    // Text that is not a number falls back to 30. logic_timeoff writes param; the other three
    // number tags write power.
    const int32_t n = entryNumber(text).value_or(30);
    if (tag == "logic_timeoff") p.param = n;
    else p.power = n;
  }
  invalidateStaticLayer(game, 2);
}

// "amount*k": the allowance of palette entry k, when k and the text are numbers.
void applyAllowance(EditorContext& game, std::string_view tag, std::string_view text) {
  // With no flags, isNumber takes only plain digits, so neither k nor n can be negative; only the
  // upper bound of k needs a check.
  const auto k = entryNumber(tag.substr(std::string_view(kAllowancePrefix).size()));
  const auto n = entryNumber(text);
  if (!k || !n || *k >= kPaletteEntries) return;
  // Example: "20000" is stored as 9999, and both the allowance and its remaining count are set to
  // it.
  const int32_t v = std::min(*n, kMaxAllowance);
  beginGesture(game);
  game.level.info.amt[static_cast<size_t>(*k)] = v;
  game.level.info.amtleft[static_cast<size_t>(*k)] = v;
  endGesture(game);
}

}  // namespace

// ---- numbers ----

std::optional<double> numberValue(std::string_view text) {
  // Trims only spaces, not tabs.
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string_view t = text.substr(b, e - b);
  // "&H1F" gives 31 and "&O17" gives 15. No sign or spaces may follow the prefix.
  if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'O')) return radixValue(t.substr(2), t[1] == 'H' ? 16 : 8);

  bool negative = false, signed_ = false;
  // Parentheses mean negative and use up the one sign: "(5)" gives -5, while "(-5)" fails because
  // the '-' is not a digit.
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    negative = true;
    signed_ = true;
    t = t.substr(1, t.size() - 2);
  }
  size_t i = 0;
  const auto sign = [&] {
    if (!signed_ && i < t.size() && (t[i] == '-' || t[i] == '+')) {
      negative = t[i] == '-';
      signed_ = true;
      ++i;
    }
  };
  // A sign may stand before or after "$": "-$5" and "$-5" both give -5. The second call does
  // nothing once a sign was taken.
  sign();
  if (i < t.size() && t[i] == '$') ++i;
  sign();
  std::string plain;
  int digits = readDigits(t, i, plain, true);
  // The fraction takes no commas. "5." and ".5" both count as numbers because digits are counted
  // across both parts.
  if (i < t.size() && t[i] == '.') {
    plain += '.';
    ++i;
    digits += readDigits(t, i, plain, false);
  }
  // For example, "$" or "." alone gives nothing.
  if (digits == 0) return std::nullopt;
  // "D" is read like "E": "1D3" becomes "1e3", which is 1000. An exponent must have digits.
  if (i < t.size() && (t[i] == 'E' || t[i] == 'D')) {
    plain += 'e';
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) plain += t[i++];
    if (readDigits(t, i, plain, false) == 0) return std::nullopt;
  }
  // A trailing sign is allowed only as the very last character, and only when no sign came
  // earlier: "5-" gives -5.
  if (!signed_ && i + 1 == t.size() && (t[i] == '-' || t[i] == '+')) {
    negative = t[i] == '-';
    ++i;
  }
  if (i != t.size()) return std::nullopt;
  const double v = std::strtod(plain.c_str(), nullptr);
  // An exponent too large to hold, such as "1E999", gives nothing rather than infinity.
  if (!std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

bool isNumber(std::string_view text, NumberFlags allow) {
  // numberValue has already refused empty text, so front() and back() below are safe to call.
  if (!numberValue(text)) return false;
  const auto dots = std::count(text.begin(), text.end(), '.');
  // Example: "1,000" passes numberValue but is refused unless allow.comma is set. The letter
  // checks are enough because a text numberValue accepts can hold D, E, H or O only as an exponent
  // or a radix prefix.
  if ((dots > 0 && !allow.dot) || (dots > 1 && allow.dot)) return false;
  const auto has = [&](std::string_view chars) { return text.find_first_of(chars) != std::string_view::npos; };
  const char first = text.front(), last = text.back();
  const bool refused = (has(",") && !allow.comma) || ((first == '-' || first == '+') && !allow.signLeft) ||
                       ((last == '-' || last == '+') && !allow.signRight) || (has("(") && !allow.parens) ||
                       (has("$") && !allow.currency) || (first == ' ' && !allow.spaceLeft) ||
                       (last == ' ' && !allow.spaceRight) || (has("DE") && !allow.scientific) ||
                       (has("H") && !allow.hex) || (has("O") && !allow.octal);
  return !refused;
}

std::optional<int32_t> entryNumber(std::string_view text) {
  if (!isNumber(text)) return std::nullopt;
  const double v = roundHalfEven(*numberValue(text));
  // Values outside the int32 range, such as "4294967296", give nothing.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Example: " +12 " gives 12. "-40000" and "1234567" (more than six digits) give nothing, and "-"
// alone leaves an empty text, which also gives nothing.
std::optional<int16_t> goalNumber(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string_view t = text.substr(b, e - b);
  const bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  if (t.empty() || t.size() > 6 || !std::all_of(t.begin(), t.end(), isDigit)) return std::nullopt;
  const long v = (negative ? -1 : 1) * std::strtol(std::string(t).c_str(), nullptr, 10);
  if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return static_cast<int16_t>(v);
}

// ---- texts ----

bool isAlphanumeric(std::string_view text) {
  // Only ASCII letters and digits pass, so any multi-byte character fails.
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

bool levelTextAccepted(std::string_view text) {
  // Spaces are dropped only for the character check: "My Map" passes, "   " packs to empty and
  // fails, and the length limit still counts the spaces.
  std::string packed;
  for (const char c : text)
    if (c != ' ') packed += c;
  return characterCount(text) < kLevelTextLimit && isAlphanumeric(packed);
}

std::string uploadRefusal(std::string_view title, std::string_view author) {
  const auto packed = [](std::string_view text) {
    std::string out;
    for (const char c : text)
      if (c != ' ') out += c;
    return out;
  };
  // A title of only spaces is not empty here, so it is refused as not alphanumeric.
  if (title.empty()) return "Error: You must have a map title!";
  if (author.empty()) return "Error: You must have a author name!";
  if (!isAlphanumeric(packed(title))) return "Error: Map title isn't alphanumeric";
  if (!isAlphanumeric(packed(author))) return "Error: Author name isn't alphanumeric";
  if (characterCount(title) >= kLevelTextLimit) return "Error: Map title too long";
  if (characterCount(author) >= kLevelTextLimit) return "Error: Author name too long";
  return {};
}

std::string cleanLevelText(std::string_view text) {
  // Character by character (a letter of several bytes is one character and becomes one "-").
  const std::string cut = limitCharacters(text, kLevelTextCut);
  std::string out;
  for (const char c : cut) {
    const auto u = static_cast<unsigned char>(c);
    // For a multi-byte character, the lead byte alone becomes "-". Example: "Café!" becomes
    // "Caf--".
    if (u >= 0x80 && u < 0xC0) continue;  // the rest of a character already replaced
    out += acceptedCharacter(c) ? c : '-';
  }
  return out;
}

std::string cleanCaption(std::string_view text) {
  // "#" splits a saved line, a line break or "$&!" ends it; removing one piece may join
  // the pieces of another separator, so the removal runs until none is left.
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Removes control characters, DEL and "#".
    if (u >= 0x20 && u != 0x7F && c != '#') out += c;
  }
  // Repeats the removal because removing one piece can join two others: "$&$&!!" loses the inner
  // "$&!" and becomes "$&!", which is then removed too, leaving "".
  for (size_t at = out.find("$&!"); at != std::string::npos; at = out.find("$&!")) out.erase(at, 3);
  return out;
}

std::string_view difficultyName(int difficulty) {
  // Values of 0 or below also read "Easy".
  if (difficulty <= 3) return "Easy";
  if (difficulty <= 6) return "Medium";
  if (difficulty <= 9) return "Hard";
  return "FFFUUU";
}

// ---- the numeric entry ----

void buildPropertiesControls(EditorContext& game, Host& host) {
  buildEntryBox(game, host);
  buildLevelPanel(game, host);
}

void openNumericEntry(EditorContext& game, Host& host, std::string tag, int row, int x, int y, int w, int h,
                      std::string text) {
  EntryState& entry = game.editor.entry;
  // The kind is recorded so that a commit can tell when the row now holds a different object.
  const bool rowInTable = row >= 0 && row <= kPlatformScanLast;
  entry.tag = std::move(tag);
  entry.row = rowInTable ? row : -1;
  entry.kind = rowInTable ? game.level.platforms[static_cast<size_t>(row)].kind : Kind::Solid;
  const ControlId box = entry.textControl;
  // Without a box, the tag stays set, and numericEntryOpen reports the entry open.
  if (box == kNoControl) return;
  Ui& ui = game.ui;
  Control& c = control(ui, box);
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  // Example: h=12 gives size 10, and h=20 is held at 12.
  c.textSize = std::clamp(h - 2, 9, 12);
  c.visible = true;
  setText(ui, box, text);
  control(ui, box).anchor = 0;  // the whole text selected: typing replaces it
  bringToFront(ui, box);
  setFocus(ui, host, box);
}

bool numericEntryOpen(const EditorContext& game) {
  const EntryState& entry = game.editor.entry;
  if (entry.tag.empty()) return false;
  return entry.textControl == kNoControl || isShown(game.ui, entry.textControl);
}

void commitNumericEntry(EditorContext& game, Host& host) {
  if (!numericEntryOpen(game)) return;
  EntryState& entry = game.editor.entry;
  // Copies are taken first because closeNumericEntry clears the tag and row.
  const std::string tag = entry.tag;
  const int row = entry.row;
  const Kind kind = entry.kind;
  const std::string text = entry.textControl == kNoControl ? std::string() : control(game.ui, entry.textControl).text;
  if (entry.textControl != kNoControl && game.ui.focus == entry.textControl) setFocus(game.ui, host, kNoControl);
  closeNumericEntry(game);
  // The rest is set even when nothing ends up applied.
  entry.speedKeyRest = kSpeedKeyRestFrames;

  // Tags that are neither an allowance nor a row tag apply nothing.
  if (tag.starts_with(kAllowancePrefix)) {
    applyAllowance(game, tag, text);
  } else if (rowTag(tag)) {
    // The entry outlived its object when the row was freed or now holds another object.
    if (row < 0 || row > kPlatformScanLast) return;
    const Platform& p = game.level.platforms[static_cast<size_t>(row)];
    if (!p.inuse || p.kind != kind) return;
    beginGesture(game);
    applyRowEntry(game, tag, row, text);
    endGesture(game);
  }
}

void closeNumericEntry(EditorContext& game) {
  EntryState& entry = game.editor.entry;
  entry.tag.clear();
  entry.row = -1;
  setVisible(game.ui, entry.textControl, false);
}

// ---- Level Properties ----

void openLevelProperties(EditorContext& game, Host&) {
  const EntryState& entry = game.editor.entry;
  const PropertiesControls& p = entry.props;
  // Does nothing until the panel has been built.
  if (entry.frameLevel == kNoControl) return;
  Ui& ui = game.ui;
  const LevelInfo& info = game.level.info;
  setText(ui, p.title, info.name);
  setText(ui, p.author, info.author);
  setColour(game, p.title, levelTextAccepted(info.name) ? kAccepted : kRefused);
  setColour(game, p.author, levelTextAccepted(info.author) ? kAccepted : kRefused);
  // A value outside a control's range stays as the file gave it: the thumb sits at its
  // end, the label tells the truth, and only moving the control changes the level.
  setValue(ui, p.difficulty, info.difficulty);
  showDifficulty(game, info.difficulty);
  setValue(ui, p.dots, info.maxdots);
  showDots(game, info.maxdots);
  setValue(ui, p.keepState, info.keepstate);
  // There are seven colour checks (with Random) but six swatches, hence the two loops.
  for (size_t k = 0; k < p.colorChecks.size(); ++k) setValue(ui, p.colorChecks[k], info.colorflags[k] != 0);
  for (size_t k = 0; k < p.colorSwatches.size(); ++k) setColour(game, p.colorSwatches[k], info.colors[k]);
  for (size_t k = 0; k < p.sizeChecks.size(); ++k) setValue(ui, p.sizeChecks[k], info.sizeflags[k] != 0);
  for (int k = 0; k < kGoalBoxes; ++k) {
    const int id = p.goals[static_cast<size_t>(k)];
    setText(ui, id, std::to_string(goalTriple(info, k)[static_cast<size_t>(k % 3)]));
    // Opening clears any refused colour left by an earlier Apply.
    setColour(game, id, kAccepted);
  }
  // The message shows the upload's progress, or is blank when no upload is running.
  showPanelMessage(game, entry.uploadProgress);
  Control& panel = control(ui, entry.frameLevel);
  // Reopening always puts the panel back at (40, 40) before the layout pass.
  panel.x = kPanelLeft;
  panel.y = kPanelTop;
  bringToFront(ui, entry.frameLevel);
  setVisible(ui, entry.frameLevel, true);
  layoutPanels(ui, ui.windowWidth, ui.windowHeight);
}

void applyLevelProperties(EditorContext& game, Host&) {
  const EntryState& entry = game.editor.entry;
  const PropertiesControls& p = entry.props;
  if (entry.frameLevel == kNoControl) return;
  std::array<int16_t, kGoalBoxes> goals{};
  bool refused = false;
  // All nine boxes are read and recoloured first, so every refused box is marked, not just the
  // first one.
  for (int k = 0; k < kGoalBoxes; ++k) {
    const int id = p.goals[static_cast<size_t>(k)];
    const auto n = goalNumber(control(game.ui, id).text);
    setColour(game, id, n ? kAccepted : kRefused);
    refused = refused || !n;
    goals[static_cast<size_t>(k)] = n.value_or(0);
  }
  // When any box is refused, no goal is stored; fields the other controls already wrote are not
  // undone.
  if (refused) {
    showPanelMessage(game, "Goals are whole numbers from -32768 to 32767.");
    return;
  }
  // Goals, cleaned texts and the dot count are stored as one gesture.
  beginGesture(game);
  LevelInfo& info = game.level.info;
  for (int k = 0; k < kGoalBoxes; ++k) goalTriple(info, k)[static_cast<size_t>(k % 3)] = goals[static_cast<size_t>(k)];
  cleanLevelTextBox(game, p.title, info.name);
  cleanLevelTextBox(game, p.author, info.author);
  setDotCount(game, info.maxdots);
  endGesture(game);
  closeLevelProperties(game);
}

bool levelPropertiesOpen(const EditorContext& game) {
  const int id = game.editor.entry.frameLevel;
  return id != kNoControl && isShown(game.ui, id);
}

void closeLevelProperties(EditorContext& game) {
  showPanelMessage(game, "");
  setVisible(game.ui, game.editor.entry.frameLevel, false);
}

void showUploadProgress(EditorContext& game, std::string line) {
  EntryState& entry = game.editor.entry;
  const int message = entry.props.message;
  // The panel's message is the progress's only while it shows it (Apply may have put its own there).
  if (message != kNoControl && (!line.empty() || control(game.ui, message).caption == entry.uploadProgress))
    showPanelMessage(game, line);
  // Upload is enabled only while no upload is in progress.
  if (entry.props.upload != kNoControl) control(game.ui, entry.props.upload).enabled = line.empty();
  entry.uploadProgress = std::move(line);
}

// Passes the snapshot flag to the writer along with the caption and title cleaners.
WriteRules authorWriteRules(bool snapshot) { return WriteRules{snapshot, cleanCaption, cleanLevelText}; }

}  // namespace fizz
