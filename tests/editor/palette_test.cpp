/*
 * Exercises the editor's item palette through the editor fixture: how the panel and its cells are
 * laid out per tab, how entries are labelled and whether those labels fit as the font draws them,
 * how presses arm or disarm an item, how per-entry stock limits play-edit, and how many allowances
 * wrap into rows. PaletteTest runs whole frames with turns(), switches tabs through
 * editor.category and reads the shown "pal<k>" controls sorted by screen position. Layout lags one
 * drawing, since the first frame after a change still sizes for the previous last slot, so most
 * steps run two frames before checking. The stock tests use a bare LevelContext, and the last test
 * checks that drawing previews leaves the level's row kPalettePreviewRow as loaded.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/palette.h"
#include "editor_fixture.h"
#include "base/text.h"
#include "level/map_file.h"

namespace fizz::test {
namespace {

// Fixture whose helpers all act on the live game owned by EditorFixture, so anything a test
// changes through pal() or info() is what the next turns() draws.
class PaletteTest : public EditorFixture {
 protected:
  // Every test therefore starts after one drawn frame, with lastSlot, width, cellX and the other
  // layout fields already filled in.
  void SetUp() override {
    EditorFixture::SetUp();
    turns(1);  // the palette is laid out by its first drawing
  }
  PaletteState& pal() { return game->editor.palette; }
  LevelInfo& info() { return game->level.info; }

  // Play-edit with the allowances given (entry, amount), paused, the palette settled.
  void playEdit(const std::vector<std::pair<int, int>>& allowances) {
    // Only the listed entries get a new amt; every other entry keeps the amount it already had.
    for (const auto& [k, n] : allowances) info().amt[k] = n;
    // Pausing keeps the level from running, and the second frame is needed because the first
    // drawing after the mode change still sizes the panel for the old last slot. Draining the
    // sound requests means later sound counts start from nothing.
    modeGameEdit(*game);
    pause();
    turns(2);
    takeSoundRequests(*game);
  }
  void showTab(int t) {
    // The category value is the tab index, 0 to kPaletteTabs - 1. Two frames again, for the same
    // one-drawing lag.
    game->editor.category = static_cast<int16_t>(t);
    turns(2);
  }
  // The entries whose "pal" controls are shown, left to right and top to bottom.
  std::vector<int> shownEntries() {
    // Keyed by (y, x) so that sorting orders top row first and left to right within a row, with
    // the entry number breaking ties.
    std::vector<std::pair<std::pair<int, int>, int>> at;
    for (int k = 0; k < kPaletteOffered; ++k) {
      const ControlId c = findControl(game->ui, std::string("pal") + std::to_string(k));
      // Missing or hidden controls are skipped, so an empty result means no cell is shown at all.
      if (c != kNoControl && isShown(game->ui, c)) {
        const UiBox b = screenBox(game->ui, c);
        at.push_back({{b.y, b.x}, k});
      }
    }
    std::sort(at.begin(), at.end());
    std::vector<int> entries;
    for (const auto& a : at) entries.push_back(a.second);
    return entries;
  }
  // The press goes through the fixture's clickControl on the control named "pal<k>", with the left
  // button unless another is given.
  void clickEntry(int k, int button = kLeftButton) { clickControl((std::string("pal") + std::to_string(k)).c_str(), button); }
  static std::string lower(std::string s) {
    // The cast to unsigned char is needed because passing a negative char to std::tolower is
    // undefined behaviour.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  }
  // Counts "mouse" requests among soundNames(). The tests read it right after each press and
  // expect 1 when the press armed an item and 0 when it disarmed or was refused.
  int mouseSounds() {
    const auto names = soundNames();
    return static_cast<int>(std::count(names.begin(), names.end(), "mouse"));
  }
};

// ---- layout ----

TEST_F(PaletteTest, PanelFollowsThePreviousDrawingsLastSlot) {
  // Worked number: with lastSlot 4 the map-editor width is 290 + 400 - 140 = 550.
  showTab(0);  // Solid: five cells, slots 0..4
  ASSERT_EQ(pal().lastSlot, 4);
  EXPECT_EQ(pal().width, 290 + 100 * 4 - 140);
  // Play-edit with no allowances offers nothing, so after one frame lastSlot is already -1, yet
  // the width is still worked out from the previous drawing's last slot.
  modeGameEdit(*game);  // no allowances
  pause();
  turns(1);
  EXPECT_EQ(pal().lastSlot, -1);
  EXPECT_EQ(pal().width, 290 + 100 * 4) << "the first drawing still sizes for the last one";
  turns(1);
  // From the second frame on the width uses lastSlot -1: 290 + 100 × (-1) = 190.
  EXPECT_EQ(pal().width, 190);
  EXPECT_EQ(pal().height, 3 * game->render.sprites.pctMaterialsMenu[1].height());
  EXPECT_EQ(pal().top, game->render.window.height() - 110);
  EXPECT_TRUE(shownEntries().empty());
}

TEST_F(PaletteTest, TabsListTheirEntriesInEntryOrder) {
  const struct {
    const char* tab;
    std::vector<int> entries;
  } cases[] = {
      {"palTabSolid", {0, 1, 2, 3, 11}},
      {"palTabNonSolid", {4, 8, 9, 10, 13, 18}},
      {"palTabPoint", {5, 6, 7, 12, 17}},
      {"palTabWire", {14, 15, 16, 19}},  // Hydraulic, CircleHydraulic, Wire, Nail
      {"palTabLogic", {20, 21, 22, 23, 24, 25, 26, 27, 28}},
  };
  // Relies on the cases being listed in tab order, because pressing cases[t].tab must set category
  // to t.
  for (int t = 0; t < kPaletteTabs; ++t) {
    clickControl(cases[t].tab);
    EXPECT_EQ(game->editor.category, t) << cases[t].tab;
    turns(1);
    EXPECT_EQ(shownEntries(), cases[t].entries) << cases[t].tab;
    // Tab 3 lists Hydraulic, CircleHydraulic, Wire and Nail, so slot 2 holds the Wire entry.
    if (t == 3) {
      EXPECT_EQ(pal().slots[2], "wire") << "the Wire item's slot names it in lower case";
    }
  }
  // The logic tab is the last one shown. Its slot 0 keeps entry 20's text with its capitals,
  // unlike the Wire slot checked above.
  EXPECT_EQ(pal().slots[0], "not:LogicBox:");
}

TEST_F(PaletteTest, EntriesAreLabelledInThePlayersWords) {
  const struct {
    const char* entry;
    const char* label;
  } table[] = {
      {"goal:LogicBox:*buffer", "Buffer"}, {"goal:LogicBox:*goal", "Goal"},  {"not:LogicBox:", "Not"},
      {"CircleHydraulic", "Circle piston"}, {"Hydraulic", "Piston"},          {"inArea", "In area"},
      {"NoBuild", "No build"},              {"pushbutton:LogicBox:*pushbutton", "Push-button"},
      {"count:LogicBox:*counter", "Counter"}, {"Solid", "Solid"},
      {"odd:LogicBox:*odd", "odd"},  // one the game does not know: its first part
  };
  // paletteLabel maps each entry's text to the word the player sees. An unrecognised logic type
  // falls back to the text before the first colon, as the "odd" row shows.
  for (const auto& t : table) EXPECT_EQ(paletteLabel(t.entry), t.label) << t.entry;
  // The cell's caption is that label, while paletteText keeps the raw entry, so a press can still
  // arm by the entry name.
  EXPECT_EQ(control(game->ui, findControl(game->ui, "pal26")).caption, "Buffer");
  EXPECT_EQ(info().paletteText[26], "goal:LogicBox:*buffer") << "the entry itself is untouched";
  EXPECT_EQ(info().paletteText[15], "CircleHydraulic");
}

// The labels as the font letters them: every one whole, inside the panel, and clear of its
// neighbours' (at least 3 pixels between the inks of two cells on the same line), on every
// tab, in play-edit with everything granted, and in a wider fallback font that has to wrap.
TEST_F(PaletteTest, LabelsFitTheirCellsAndNeverMeetANeighbour) {
  // Bounding box, in window pixels, of the inked pixels of one recorded text draw.
  struct Ink {
    std::string text;
    int x0, y0, x1, y1;
  };
  Surface& s = game->render.window;
  // Captures one frame's text draws by pointing textLog at a local vector and resetting it to null
  // right after. Leaving the pointer set would let later frames write into a vector that no longer
  // exists.
  const auto labelsDrawn = [&] {
    std::vector<Surface::TextRecord> log;
    s.textLog = &log;
    turns(1);
    s.textLog = nullptr;
    std::vector<Ink> inks;
    for (const Surface::TextRecord& r : log) {
      // Keeps only grey-50 text that has ink and starts no further left than cellX - 30, which
      // drops the shadows and the tab names.
      if (r.color != rgb(50, 50, 50) || r.ink.empty() || r.x < pal().cellX - 30) continue;  // shadows, tabs
      // Drops the count texts of the form "x<digit>", which sit inside the cells but are not
      // labels.
      if (r.text.size() > 1 && r.text[0] == 'x' && std::isdigit(static_cast<unsigned char>(r.text[1]))) continue;
      // The box starts inverted, from the full window size down to -1, so the first ink pixel sets
      // all four edges.
      Ink k{r.text, s.width(), s.height(), -1, -1};
      for (const int at : r.ink) {
        // Each ink entry is a row-major pixel index into the window. With width 800, index 1650 is
        // x = 1650 % 800 = 50 and y = 1650 / 800 = 2.
        k.x0 = std::min(k.x0, at % s.width());
        k.x1 = std::max(k.x1, at % s.width());
        k.y0 = std::min(k.y0, at / s.width());
        k.y1 = std::max(k.y1, at / s.width());
      }
      inks.push_back(k);
    }
    return inks;
  };
  const auto check = [&](const std::string& where) {
    const std::vector<Ink> inks = labelsDrawn();
    // A wrapped label arrives as separate records. Joining them with spaces and then turning "- "
    // back into "-" rebuilds "Push-" plus "button" as "Push-button ".
    std::string words;  // the lines in order, a line broken after a hyphen joined again
    for (const Ink& k : inks) words += k.text + " ";
    words = replaceAll(words, "- ", "-");
    // Only the slots 0..lastSlot shown this frame are checked. Each word of the label plus a
    // trailing space must appear, so a label split over two lines still counts as whole.
    for (int slot = 0; slot <= pal().lastSlot; ++slot) {
      const std::string label = paletteLabel(info().paletteText[pal().slotEntry[slot]]);
      for (const std::string_view w : splitText(label, ' '))
        EXPECT_NE(words.find(std::string(w) + " "), std::string::npos) << where << ": \"" << label << "\" is not whole";
    }
    EXPECT_FALSE(inks.empty()) << where;
    const PaletteState& p = pal();
    // Left of the cells: the tabs in "mapedit", the play-edit picture in "gameedit".
    const int leftOfCells = game->loop.mode == Mode::MapEdit ? p.tabLeft + 80
                                                             : 45 + game->render.sprites.pctMaterialsMenu[2].width();
    for (size_t i = 0; i < inks.size(); ++i) {
      const Ink& a = inks[i];
      // Every label's box must sit at least 7 pixels inside the panel on all four sides.
      EXPECT_TRUE(a.x0 >= p.left + 7 && a.x1 < p.left + p.width - 7 && a.y0 >= p.top + 7 && a.y1 < p.top + p.height - 7)
          << where << ": \"" << a.text << "\" leaves the panel";
      EXPECT_GT(a.x0, leftOfCells) << where << ": \"" << a.text << "\" runs into what lies left of the cells";
      for (size_t j = i + 1; j < inks.size(); ++j) {
        const Ink& b = inks[j];
        // Two boxes share a line when their vertical spans overlap. They are apart only with more
        // than 3 pixels between them, for example a.x1 = 100 needs b.x0 of at least 104.
        const bool sameLine = a.y0 <= b.y1 && b.y0 <= a.y1;
        const bool apart = a.x1 + 3 < b.x0 || b.x1 + 3 < a.x0;
        EXPECT_TRUE(!sameLine || apart) << where << ": \"" << a.text << "\" meets \"" << b.text << '"';
      }
    }
  };
  for (int t = 0; t < kPaletteTabs; ++t) {
    showTab(t);
    check("tab " + std::to_string(t));
  }
  // The tabs' names inside their tabs.
  std::vector<Surface::TextRecord> log;
  // The map editor is still showing, so this extra frame records the tab names as well.
  s.textLog = &log;
  turns(1);
  s.textLog = nullptr;
  int tabNames = 0;
  for (const Surface::TextRecord& r : log) {
    // Text at or right of tabLeft + 80 belongs to the cells, not to a tab.
    if (r.x >= pal().tabLeft + 80) continue;
    // Tabs are 20 pixels apart, and adding 10 rounds to the nearest tab. For example, r.y = tabTop
    // + 47 gives (47 + 10) / 20 = 2, so the tab's top is tabTop + 40.
    const int t = (r.y - pal().tabTop + 10) / 20, top = pal().tabTop + 20 * t;
    tabNames += 1;
    for (const int at : r.ink) {
      const int x = at % s.width(), y = at / s.width();
      EXPECT_TRUE(x > pal().tabLeft && x < pal().tabLeft + 80 && y > top && y < top + 17)
          << '"' << r.text << "\" reaches (" << x - pal().tabLeft << ", " << y - top << ") of its tab";
    }
  }
  // Exactly one text record per tab, so none is drawn twice or left out.
  EXPECT_EQ(tabNames, kPaletteTabs);
  std::vector<std::pair<int, int>> everything;
  // Every offered entry gets 3, so play-edit shows all cells at once, the densest layout.
  for (int k = 0; k < kPaletteOffered; ++k) everything.emplace_back(k, 3);
  playEdit(everything);
  check("play-edit");

  // The wider font is used only when this file exists on the machine; otherwise the fallback-font
  // checks are skipped.
  const std::filesystem::path wide = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(wide)) return;
  s.fontFile = wide;
  // At 60 pixels "Circle piston" breaks at its space, and "Push-button" breaks after its hyphen,
  // which stays on the first line. A word with no space or hyphen is kept whole even if it
  // overflows.
  EXPECT_EQ(paletteLabelLines(s, "Circle piston", 60), (std::vector<std::string>{"Circle", "piston"}));
  EXPECT_EQ(paletteLabelLines(s, "Push-button", 60), (std::vector<std::string>{"Push-", "button"}));
  EXPECT_EQ(paletteLabelLines(s, "Trampoline", 60), (std::vector<std::string>{"Trampoline"})) << "no place to break";
  EXPECT_EQ(paletteLabelLines(s, "Circle piston", 200), (std::vector<std::string>{"Circle piston"}));
  // An extra frame, so the layout under the new font has been drawn once before check records
  // another.
  turns(1);
  check("play-edit, fallback font");
  modeMapEdit(*game);
  pause();
  for (int t = 0; t < kPaletteTabs; ++t) {
    showTab(t);
    check("tab " + std::to_string(t) + ", fallback font");
  }
  // Clearing fontFile returns the window to its default font.
  s.fontFile.clear();
}

// The tab names are printed with the flags of the previous drawing: grey 160 while no item
// of the tab was seen, grey 50 from the frame after.
TEST_F(PaletteTest, TabTurnsDarkOneFrameAfterItsItemsAppear) {
  // Leaves only the Solid flag set from play-edit, so on return to the map editor every other tab
  // starts grey.
  playEdit({{0, 2}});  // only a Solid item: the other tabs' flags are off
  modeMapEdit(*game);
  pause();
  // Returns the lowest low-byte value over the inside of the tab's 80 × 17 box, so any dark ink in
  // the tab pulls it down. Grey text has equal channels.
  const auto darkest = [&](int tab) {
    const Surface& s = game->render.window;
    int least = 255;
    for (int y = pal().tabTop + 20 * tab + 1; y < pal().tabTop + 20 * tab + 17; ++y)
      for (int x = pal().tabLeft + 1; x < pal().tabLeft + 80; ++x) least = std::min<int>(least, s.getPixel(x, y) & 0xFF);
    return least;
  };
  // The first map-editor frame still uses the flags from the play-edit drawing, so only Solid is
  // dark.
  turns(1);
  EXPECT_LT(darkest(0), 110) << "Solid had an item";
  EXPECT_GE(darkest(2), 150) << "Point is grey for one frame";
  // By the next frame the Point tab's items have been seen and its name turns dark.
  turns(1);
  EXPECT_LT(darkest(2), 110);
}

// The count reads the stock left: after two of three placed, the cell looks exactly as it
// does with a fresh allowance of one, and not as it did with three.
TEST_F(PaletteTest, CountShowsTheStockLeft) {
  playEdit({{0, 3}});
  // Snapshot of a fixed 52 × 24 pixel block measured up from the window's bottom edge, compared as
  // whole pixel vectors.
  const auto countArea = [&] {
    const Surface& s = game->render.window;
    std::vector<Rgb> px;
    for (int y = s.height() - 80; y < s.height() - 56; ++y)
      for (int x = 220; x < 272; ++x) px.push_back(s.getPixel(x, y));
    return px;
  };
  const auto three = countArea();
  // Row -1 with a change of -1 takes one from the Solid entry by name, the same as a placed item
  // uses up stock.
  adjustStock(*game, "solid", -1, -1);  // the player placed two
  adjustStock(*game, "solid", -1, -1);
  EXPECT_EQ(stockLeft(*game, "Solid"), 1);
  turns(1);
  const auto placedTwo = countArea();
  // Setting both the allowance and the stock left to 1 reproduces a fresh grant of one.
  info().amt[0] = info().amtleft[0] = 1;
  turns(1);
  EXPECT_NE(placedTwo, three);
  // Identical pixels show that the count reflects amtleft and not amt.
  EXPECT_EQ(placedTwo, countArea()) << "shows x1";
}

// ---- pressing the cells ----

TEST_F(PaletteTest, PressArmsAndASecondPressDisarms) {
  showTab(0);
  // Arming stores the entry text in lower case as createItem.
  clickEntry(0);
  EXPECT_EQ(game->editor.createItem, "solid");
  EXPECT_EQ(mouseSounds(), 1);
  EXPECT_EQ(game->editor.paletteClick, kFalse) << "the release clears it";
  // The middle button arms as well, and it replaces the armed Solid with the Button entry.
  clickEntry(11, kMiddleButton);
  EXPECT_EQ(game->editor.createItem, "button");
  EXPECT_EQ(mouseSounds(), 1);
  // Pressing the armed entry again clears createItem and plays no click.
  clickEntry(11);
  EXPECT_EQ(game->editor.createItem, "");
  EXPECT_EQ(mouseSounds(), 0);
  showTab(4);
  clickEntry(21);
  EXPECT_EQ(game->editor.createItem, "and:logicbox:*and");
  showTab(3);
  clickEntry(16);
  EXPECT_EQ(game->editor.createItem, "wire");
  // palettePress reports a press anywhere in the panel's box as taken, even off every cell, and
  // reports one just past the right edge as not taken.
  EXPECT_TRUE(palettePress(*game, *host, kLeftButton, pal().left + 2, pal().top + 2)) << "inside the panel";
  EXPECT_FALSE(palettePress(*game, *host, kLeftButton, pal().left + pal().width + 1, pal().top + 2));
}

// A press inside the panel but past the last cell arms nothing, though the entries of
// other tabs were walked after it.
TEST_F(PaletteTest, PressPastTheLastCellArmsNothing) {
  showTab(0);
  // Four cell steps of 85 plus 71 lands right of the fifth Solid cell while staying inside the
  // panel, as the assertion below checks.
  const int x = static_cast<int>(pal().cellX) + 85 * 4 + 71, y = static_cast<int>(pal().cellY) + 20;
  ASSERT_LE(x, pal().left + pal().width);
  click(x, y);
  EXPECT_EQ(game->editor.createItem, "");
  EXPECT_EQ(mouseSounds(), 0);
}

TEST_F(PaletteTest, PlayEditArmsOnlyItemsWithStock) {
  // Entry 29 gets stock but is never shown, so only entries 0 and 1 have cells.
  playEdit({{0, 1}, {1, 2}, {29, 3}});
  EXPECT_EQ(shownEntries(), (std::vector<int>{0, 1})) << "entry 29 has no item to show";
  // Uses up the only Solid, so its cell stays shown but pressing it must arm nothing.
  adjustStock(*game, "solid", -1, -1);
  clickEntry(0);
  EXPECT_EQ(game->editor.createItem, "") << "no Solid left";
  EXPECT_EQ(mouseSounds(), 0);
  clickEntry(1);
  EXPECT_EQ(game->editor.createItem, "ice");
  EXPECT_EQ(mouseSounds(), 1);
}

TEST_F(PaletteTest, RightPressOpensTheAllowanceEntryOnlyInTheMapEditor) {
  const struct {
    bool playEdit;
    int tab, entry;
    const char* tag;
  } cases[] = {
      {false, 0, 2, "amount*2"},
      {false, 4, 26, "amount*26"},
      {false, 4, 28, ""},  // the goal box has no allowance
      {true, 0, 2, ""},
  };
  for (const auto& c : cases) {
    // Closing any entry box left open by the previous case makes the tag read below belong to this
    // press only.
    closeNumericEntry(*game);
    info().amt[c.entry] = 4;
    // An empty list keeps the amt just set, so play-edit shows the cell while the right press
    // still opens nothing.
    if (c.playEdit) playEdit({});
    else showTab(c.tab);
    // dragMode is reset so that the -1 checked below can only come from this press.
    game->editor.dragMode = 0;
    clickEntry(c.entry, kRightButton);
    EXPECT_EQ(game->editor.entry.tag, c.tag) << c.entry;
    EXPECT_EQ(game->editor.createItem, "") << c.entry;
    // An empty tag marks the cases where no entry box may open.
    if (*c.tag) {
      EXPECT_EQ(game->editor.dragMode, -1);
    }
  }
}

// ---- wrapping ----

TEST_F(PaletteTest, ManyAllowancesWrapIntoRowsInsideTheWindow) {
  std::vector<std::pair<int, int>> all;
  // One allowance for every offered entry forces the most cells the palette can show.
  for (int k = 0; k < kPaletteOffered; ++k) all.push_back({k, 1});
  playEdit(all);
  const Surface& s = game->render.window;
  EXPECT_EQ(pal().lastSlot, kPaletteOffered - 1);
  EXPECT_GT(pal().top, 0);
  EXPECT_LE(pal().left + pal().width, s.width());
  std::vector<int> rowsSeen;
  for (int k = 0; k < kPaletteOffered; ++k) {
    const UiBox b = box((std::string("pal") + std::to_string(k)).c_str());
    EXPECT_LE(b.x + b.w, s.width()) << k;
    rowsSeen.push_back(b.y);
  }
  std::sort(rowsSeen.begin(), rowsSeen.end());
  // After sorting, unique leaves one y per row, and more than one row proves the cells wrapped.
  rowsSeen.erase(std::unique(rowsSeen.begin(), rowsSeen.end()), rowsSeen.end());
  EXPECT_GT(rowsSeen.size(), 1u);
  for (int k = 0; k < kPaletteOffered; ++k) {
    // Clearing first keeps the result from depending on the previous press, since pressing an
    // armed entry disarms it.
    game->editor.createItem.clear();
    clickEntry(k);
    // Pressing each control's centre must arm that same entry, so wrapped cells do not overlap
    // their neighbours' hit areas.
    EXPECT_EQ(game->editor.createItem, lower(info().paletteText[k])) << "the centre of pal" << k << " is its own cell";
  }
}

TEST_F(PaletteTest, MapEditorTabsFitOneRow) {
  showTab(4);
  std::vector<int> ys;
  for (const int k : shownEntries()) ys.push_back(box((std::string("pal") + std::to_string(k)).c_str()).y);
  // The logic tab's nine entries, all checked to share one y.
  ASSERT_EQ(ys.size(), 9u);
  EXPECT_TRUE(std::all_of(ys.begin(), ys.end(), [&](int y) { return y == ys[0]; }));
  // With a single row, the cells sit 82 pixels above the window's bottom edge.
  EXPECT_EQ(pal().cellY, game->render.window.height() - 82);
}

TEST_F(PaletteTest, ControlsHideOutsideTheEditModes) {
  showTab(0);
  ASSERT_FALSE(shownEntries().empty());
  modeGame(*game);
  turns(1);
  EXPECT_TRUE(shownEntries().empty());
  // The tab controls hide along with the cells outside the edit modes.
  EXPECT_FALSE(isShown(game->ui, findControl(game->ui, "palTabSolid")));
  // A point inside where the panel sat is not taken either.
  EXPECT_FALSE(palettePress(*game, *host, kLeftButton, 80, game->render.window.height() - 100));
}

// ---- stock ----

TEST(PaletteStock, AdjustStockFindsTheEntryAnObjectStandsFor) {
  const struct {
    const char* kindText;
    Kind kind;        // the row's kind; Kind::Unknown: no row (-1)
    const char* options;
    int entry;
  } cases[] = {
      {"logicbox", Kind::LogicBox, "", 20},             // the inverter holds no type word
      {"logicbox", Kind::LogicBox, "*and", 21},
      {"logicbox", Kind::LogicBox, "*buffer", 26},
      {"logicbox", Kind::LogicBox, "*goal", 28},
      {"logicbox", Kind::LogicBox, "*stayon*counter", 25},
      {"logicbox", Kind::LogicBox, "*pushbutton", 27},
      {"solid", Kind::Solid, "", 0},
      {"and:logicbox:*and", Kind::Unknown, "", 21},  // an armed item, by name
      {"wire", Kind::Unknown, "", 16},
      {"INAREA", Kind::Unknown, "", 13},
  };
  for (const auto& c : cases) {
    // A fresh LevelContext for each case, so every amtleft starts at zero.
    LevelContext game;
    int row = -1;
    // Cases with a kind place row 7 so adjustStock can read its kind and options. Kind::Unknown
    // cases pass row -1, and the entry must then be found from kindText alone, in any letter case.
    if (c.kind != Kind::Unknown) {
      row = 7;
      placeRow(game.level, row, c.kind, 0, 0, 10, 10);
      setOptions(game.level, row, c.options);
    }
    // Two +1 calls put 2 in exactly the matching entry; the loop checks that every other entry
    // stays 0.
    adjustStock(game, c.kindText, row, +1);
    adjustStock(game, c.kindText, row, +1);
    for (int k = 0; k < kPaletteEntries; ++k)
      EXPECT_EQ(game.level.info.amtleft[k], k == c.entry ? 2 : 0) << c.kindText << " " << c.options << " entry " << k;
  }
}

TEST(PaletteStock, StockLeftByNameInAnyCase) {
  LevelContext game;
  game.level.info.amtleft[15] = 3;
  // The name matches entry 15's text regardless of letter case.
  EXPECT_EQ(stockLeft(game, "circlehydraulic"), 3);
  // A known entry with no stock gives 0, while a name that matches no entry gives -1.
  EXPECT_EQ(stockLeft(game, "GOAL:LOGICBOX:*BUFFER"), 0);
  EXPECT_EQ(stockLeft(game, "lever"), -1);
  adjustStock(game, "lever", -1, -1);  // no entry: nothing changes
  // The whole array is compared; the elements not listed are zero-initialised, so only entry 15
  // may hold anything.
  EXPECT_EQ(game.level.info.amtleft, (std::array<int32_t, kPaletteEntries>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
}

// ---- the preview rows ----

// Row 4998 is also an ordinary row of a level file: drawing the previews must leave the
// level's own row (and wire) 4998 as loaded, and a level without one without one.
TEST_F(PaletteTest, PreviewsKeepTheLevelsRow4998) {
  for (const bool withRow : {true, false}) {
    // Each pass starts from empty tables, so the second pass has no row kPalettePreviewRow at all.
    emptyTables();
    if (withRow) {
      Platform& p = placeRow(game->level, kPalettePreviewRow, Kind::Hydraulic, 300, 200, 10, 10);
      p.dx = 40;
      game->level.strings[kPalettePreviewRow].text = "kept";
      Wire& w = game->level.wires[kPalettePreviewRow];
      w.inuse = kTrue;
      // Marking every point unused before setting two means the wire has only points 0 and 1.
      w.px.fill(-1);
      w.py.fill(-1);
      w.ptlink.fill(kLinkNone);
      w.px[0] = 100, w.py[0] = 100, w.px[1] = 200, w.py[1] = 150;
      w.lastpoint = 1;
      w.signal = 40;  // lit: a paused wire keeps its signal
      game->level.highestwire = kPalettePreviewRow;
    }
    // Saving and reloading the level text makes the row come from a level file, the case the test
    // is about.
    loadLevelText(*game, levelText(*game), dir / "row4998.physm");
    modeMapEdit(*game);
    pause();
    // Precondition that the reload kept or left out the row as intended.
    ASSERT_EQ(game->level.platforms[kPalettePreviewRow].inuse, toFlag(withRow));
    // The level text and highestplatform are captured before any preview is drawn.
    const std::string before = levelText(*game);
    const int16_t highest = game->level.highestplatform;
    for (const int tab : {3, 0, 2}) showTab(tab);  // the wire, a piston, blocks, a spout
    // Each of the checks below must match the snapshot whether or not the level had its own row.
    EXPECT_EQ(game->level.highestplatform, highest) << withRow;
    EXPECT_EQ(game->level.platforms[kPalettePreviewRow].inuse, toFlag(withRow));
    EXPECT_EQ(game->level.wires[kPalettePreviewRow].inuse, toFlag(withRow));
    EXPECT_EQ(levelText(*game), before) << (withRow ? "the level's row 4998" : "no row 4998");
  }
}

}  // namespace
}  // namespace fizz::test
