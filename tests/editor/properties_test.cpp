/*
 * Exercises the level editor's property handling: first the pure helpers that recognise numbers,
 * clean typed text, refuse uploads and name difficulty bands, then fixture-driven tests of the
 * numeric entry box and the Level Properties panel. NumericEntryTest puts an object in a platform
 * row, opens the entry over it with a preset, types and presses Enter, then reads the row or
 * palette fields it should have written. PropertiesTest opens the panel through the File menu and
 * drives its controls by clicking, typing and dragging, as a player would. Both rely on
 * EditorFixture for the game, the host and simulated input. soundNames is also called to drain
 * earlier sounds before the sounds of one action are counted.
 */
#include "editor/properties.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "online/upload.h"
#include "ui/dialogs.h"

namespace fizz::test {
namespace {

// ---- the number test ----

TEST(IsNumber, EachFlagAdmitsOnlyItsOwnForm) {
  // Each flag set turns on exactly one form, so pairing a text with its flag and with no flags
  // shows that the form is admitted by that flag alone.
  NumberFlags dot, comma, signL, signR, pars, curr, spcL, spcR, sci, hex, oct;
  dot.dot = true;
  comma.comma = true;
  signL.signLeft = true;
  signR.signRight = true;
  pars.parens = true;
  curr.currency = true;
  spcL.spaceLeft = true;
  spcR.spaceRight = true;
  sci.scientific = true;
  hex.hex = true;
  oct.octal = true;
  struct Case {
    const char* text;
    NumberFlags flags;
    bool expected;
  };
  // The refusals mark the edges of each form: a sign needs digits, a comma cannot lead, a space is
  // allowed only at the edge its flag names, the exponent letter must be uppercase, and an octal
  // text cannot hold a 9.
  const std::vector<Case> cases = {
      {"12", {}, true},      {"007", {}, true},     {"0", {}, true},       {"", {}, false},
      {"abc", {}, false},    {"12a", {}, false},    {"1 2", spcL, false},  {"1.5", {}, false},
      {"1.5", dot, true},    {".5", dot, true},     {"1.2.3", dot, false}, {"1,000", {}, false},
      {"1,000", comma, true}, {",1", comma, false}, {"-3", {}, false},     {"-3", signL, true},
      {"+3", signL, true},   {"+", signL, false},   {"3-", {}, false},     {"3-", signR, true},
      {"(3)", {}, false},    {"(3)", pars, true},   {"$3", {}, false},     {"$3", curr, true},
      {" 3", {}, false},     {" 3", spcL, true},    {"3 ", {}, false},     {"3 ", spcR, true},
      {"1E5", {}, false},    {"1E5", sci, true},    {"2D3", sci, true},    {"1e5", sci, false},
      {"&H1F", {}, false},   {"&H1F", hex, true},   {"&HDE", hex, false},  {"&O17", {}, false},
      {"&O17", oct, true},   {"&O19", oct, false},
  };
  // Streaming the text means a failing case reports which input broke.
  for (const Case& c : cases) EXPECT_EQ(isNumber(c.text, c.flags), c.expected) << '"' << c.text << '"';
}

// 2147483647 is the largest signed 32-bit value, so one more gives no entry number. numberValue
// reads the richer forms: parentheses make "(1,250.5)" negative, and "&H1F" is hexadecimal 31.
TEST(IsNumber, EntryNumbersAreWholeAndFitThirtyTwoBits) {
  EXPECT_EQ(entryNumber("12"), 12);
  EXPECT_EQ(entryNumber("2147483647"), 2147483647);
  EXPECT_EQ(entryNumber("2147483648"), std::nullopt);
  EXPECT_EQ(entryNumber("99999999999999999999"), std::nullopt);
  EXPECT_EQ(entryNumber("1.5"), std::nullopt);
  EXPECT_EQ(numberValue("(1,250.5)"), -1250.5);
  EXPECT_EQ(numberValue("&H1F"), 31.0);
}

// ---- cleaning the texts that reach a map file ----

TEST(PropertiesCleaning, CaptionsLoseWhatSplitsTheSavedRow) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Removal repeats until none is left. "$$&!&!" loses its inner "$&!" and becomes "$&!", which
  // then goes too. In "$#&!x" the "#" is dropped first, which joins "$&!" so that it is removed as
  // well. Line breaks and tabs go; a colon and non-ASCII bytes stay.
  const std::vector<Case> cases = {
      {"Press here", "Press here"}, {"a$&!b", "ab"}, {"$$&!&!", ""}, {"$#&!x", "x"},
      {"no #1", "no 1"},            {"a\r\nb\tc", "abc"}, {"x:y", "x:y"}, {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(cleanCaption(c.typed), c.kept) << c.typed;
}

TEST(PropertiesCleaning, TitlesKeepTheUploadsCharacters) {
  struct Case {
    const char* typed;
    const char* kept;
    bool accepted;  // as typed
  };
  // Unlike captions, the disallowed characters are replaced one for one with a dash, so
  // "a#b$&!c:d" keeps its length. "+" survives cleaning but fails acceptance. Acceptance needs a
  // text that is not empty, is not only spaces, and has at most 23 characters. Cleaning cuts to
  // 25.
  const std::vector<Case> cases = {
      {"Two Words", "Two Words", true},
      {"a+b", "a+b", false},
      {"h\xC3\xA9llo w\xC3\xB6rld \xC3\xA9", "h-llo w-rld -", false},
      {"a#b$&!c:d", "a-b---c-d", false},
      {"line\r\nbreak", "line--break", false},
      {"     ", "     ", false},
      {"", "", false},
      {"abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrstuvw", true},             // 23
      {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx", false},          // 24
      {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwxy", false},  // cut to 25
  };
  // Cleaning and acceptance are separate calls, so a text can be kept yet still be flagged as not
  // accepted.
  for (const Case& c : cases) {
    EXPECT_EQ(cleanLevelText(c.typed), c.kept) << c.typed;
    EXPECT_EQ(levelTextAccepted(c.typed), c.accepted) << c.typed;
  }
}

// The checks run in a fixed order: empty title, empty author, title characters, author characters,
// title length, author length. Only the first failure is reported. An empty string means the
// upload may go ahead.
TEST(PropertiesUpload, TheFirstFailingCheckNamesItsRefusal) {
  struct Case {
    const char* title;
    const char* author;
    const char* refusal;
  };
  // 23 is the longest accepted length, and 24 is the first refused.
  const std::string t23(23, 'a'), t24(24, 'a');
  const Case cases[] = {
      {"", "", "Error: You must have a map title!"},
      {"Ok", "", "Error: You must have a author name!"},
      {"   ", "Ann", "Error: Map title isn't alphanumeric"},  // only spaces: not empty, yet refused
      {"a+b", "Ann", "Error: Map title isn't alphanumeric"},  // "+" survives cleaning, not this check
      {"Two Words", "A-n", "Error: Author name isn't alphanumeric"},
      {t24.c_str(), "Ann", "Error: Map title too long"},
      {"Two Words", t24.c_str(), "Error: Author name too long"},
      {"a+", t24.c_str(), "Error: Map title isn't alphanumeric"},  // order: characters before length
      {t23.c_str(), t23.c_str(), ""},
      {"Two Words", "Ann Bee", ""},  // spaces are left out of the test, counted in the length
  };
  for (const Case& c : cases) EXPECT_EQ(uploadRefusal(c.title, c.author), c.refusal) << c.title << " / " << c.author;
}

// The bands are 1–3, 4–6 and 7–9, and 10 has a label of its own.
TEST(PropertiesDifficulty, LabelsByBand) {
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "Easy"}, {3, "Easy"}, {4, "Medium"}, {6, "Medium"}, {7, "Hard"}, {9, "Hard"}, {10, "FFFUUU"}};
  for (const auto& [d, name] : cases) EXPECT_EQ(difficultyName(d), name) << d;
}

// ---- the numeric entry ----

class NumericEntryTest : public EditorFixture {
 protected:
  // Fills row i with the kind at 300,300 with size 40×20, raises highestplatform so the row counts
  // as part of the level, rebuilds the draw order after the change and selects the row. It returns
  // i so a case can hold the row it placed.
  int place(int i, Kind kind, std::string_view options = "") {
    placeRow(game->level, i, kind, 300, 300, 40, 20);
    setOptions(game->level, i, options);
    if (i > game->level.highestplatform) game->level.highestplatform = static_cast<int16_t>(i);
    buildDrawOrder(game->level);
    game->selection.selplatform = static_cast<int16_t>(i);
    return i;
  }
  // Every entry opens at 320,200 with size 85×18. The row ties the entry to its object, or is -1
  // for palette allowances.
  void open(const std::string& tag, int row, const std::string& preset) {
    openNumericEntry(*game, *host, tag, row, 320, 200, 85, 18, preset);
  }
  // Types over the preset text and presses Enter.
  void enter(const std::string& text) {
    typeText(text);
    key("Return");
  }
  // Looks the box up by name on each call, so it always reads the control's current state.
  Control& box() { return control(game->ui, findControl(game->ui, "Text1")); }
};

TEST_F(NumericEntryTest, OpensOverItsBoxWithThePresetSelectedAndTheKeyboard) {
  place(3, Kind::Button);
  open("button_threshold", 3, "100");
  ASSERT_TRUE(numericEntryOpen(*game));
  EXPECT_EQ(box().x, 320);
  EXPECT_EQ(box().w, 85);
  EXPECT_EQ(selectedText(box()), "100");
  EXPECT_EQ(game->ui.focus, findControl(game->ui, "Text1"));
  EXPECT_TRUE(isShown(game->ui, findControl(game->ui, "Text1")));
}

// The param flag picks the field a tag writes: logic_timeoff writes param and the others write
// power. Anything that is not a whole number fitting 32 bits, such as "4294967296", commits 30.
TEST_F(NumericEntryTest, EachTagWritesItsFieldAndTextThatIsNoWholeNumberGivesThirty) {
  struct Case {
    const char* tag;
    Kind kind;
    const char* options;
    const char* typed;
    bool param;  // the field written: param, else power
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"button_threshold", Kind::Button, "", "12", false, 12},
      {"button_threshold", Kind::InArea, "", "7", false, 7},
      {"button_threshold", Kind::Button, "", "1.5", false, 30},
      {"button_threshold", Kind::Button, "", "-3", false, 30},
      {"button_threshold", Kind::Button, "", "1,000", false, 30},
      {"button_threshold", Kind::Button, "", "abc", false, 30},
      {"button_threshold", Kind::Button, "", "", false, 30},
      {"button_threshold", Kind::Button, "", "4294967296", false, 30},
      {"logic_time", Kind::LogicBox, "*timer", "45", false, 45},
      {"logic_threshold", Kind::LogicBox, "*counter", "3", false, 3},
      {"logic_timeoff", Kind::LogicBox, "*timer", "2147483647", true, 2147483647},
      {"logic_timeoff", Kind::LogicBox, "*counter", "x1", true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " <- \"" + c.typed + "\"");
    // The same row 5 is reused by every case; place overwrites its kind and options each time.
    const int i = place(5, c.kind, c.options);
    // The -7 sentinel in both fields shows that the commit changed only the field its tag names.
    row(i).power = row(i).param = -7;
    // Draining the sounds here means the count below covers only this commit.
    soundNames();
    open(c.tag, i, "-7");
    enter(c.typed);
    EXPECT_EQ(c.param ? row(i).param : row(i).power, c.expected);
    EXPECT_EQ(c.param ? row(i).power : row(i).param, -7);
    EXPECT_FALSE(numericEntryOpen(*game));
    EXPECT_FALSE(isShown(game->ui, findControl(game->ui, "Text1")));
    const auto sounds = soundNames();
    // Each commit plays exactly one "mouse" sound.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "mouse"), 1);
  }
}

TEST_F(NumericEntryTest, ACaptionIsCleanedOnCommit) {
  const int i = place(8, Kind::Label);
  game->level.strings[8].text = "old";
  open("label_caption", i, "old");
  // "#" is dropped, giving "Go 1 $&!now", and then "$&!" is removed, giving "Go 1 now".
  enter("Go #1 $&!now");
  EXPECT_EQ(game->level.strings[8].text, "Go 1 now");
}

TEST_F(NumericEntryTest, AllowancesTakeWholeNumbersCappedAt9999) {
  struct Case {
    const char* tag;
    const char* typed;
    int entry;      // the palette entry to look at
    int32_t expected;
  };
  // The number after "amount*" picks the palette entry. 2, 4 and 30 match, while -1 and 31 match
  // none. Values above 9999 are capped, and texts with no 32-bit whole number leave the entry as
  // it was.
  const std::vector<Case> cases = {
      {"amount*2", "5", 2, 5},
      {"amount*2", "0", 2, 0},
      {"amount*30", "3", 30, 3},
      {"amount*4", "99999", 4, 9999},
      {"amount*4", "99999999999", 4, 1},  // no 32-bit number: unchanged
      {"amount*4", "abc", 4, 1},
      {"amount*4", "2.5", 4, 1},
      {"amount*-1", "5", 0, 1},  // no palette entry matched
      {"amount*31", "5", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " <- " + c.typed);
    // Filling both arrays with 1 makes an entry that was left untouched read 1.
    game->level.info.amt.fill(1);
    game->level.info.amtleft.fill(1);
    // Row -1 ties the allowance entry to no platform row.
    open(c.tag, -1, "1");
    enter(c.typed);
    EXPECT_EQ(game->level.info.amt[static_cast<size_t>(c.entry)], c.expected);
    EXPECT_EQ(game->level.info.amtleft[static_cast<size_t>(c.entry)], c.expected);
    EXPECT_FALSE(numericEntryOpen(*game));
  }
}

// The entry remembers its object; a commit after the object went applies nothing, and the
// selection changing under an open entry cannot send the number elsewhere.
TEST_F(NumericEntryTest, ACommitThatOutlivedItsObjectAppliesNothing) {
  place(3, Kind::Button);
  row(3).power = 10;

  open("button_threshold", 3, "10");
  // Deselecting does not redirect the entry; it still writes the row it was opened on.
  game->selection.selplatform = -1;  // deselected while open (a mode change)
  enter("12");
  EXPECT_EQ(row(3).power, 12) << "the remembered row takes the number";

  open("button_threshold", 3, "12");
  // Once the row is no longer in use, the commit writes nothing.
  row(3).inuse = kFalse;  // deleted while open
  enter("44");
  EXPECT_EQ(row(3).power, 12);

  row(3).inuse = kTrue;
  open("button_threshold", 3, "12");
  // The row now holds a different kind of object, so the commit must not apply. Power keeps 100
  // and param keeps the 30 it holds, so the typed 44 reached neither field.
  place(3, Kind::Spout);  // the row now holds another object
  row(3).power = 100;
  enter("44");
  EXPECT_EQ(row(3).power, 100);
  EXPECT_EQ(row(3).param, 30);

  // Closed by a selection change: Enter afterwards reaches nothing.
  place(3, Kind::Button);
  open("button_threshold", 3, "100");
  // Closing clears the remembered row to -1. After that, neither Enter nor a direct commit call
  // has anything to write to.
  closeNumericEntry(*game);
  EXPECT_FALSE(numericEntryOpen(*game));
  EXPECT_EQ(game->editor.entry.row, -1);
  enter("55");
  EXPECT_EQ(row(3).power, 100);
  commitNumericEntry(*game, *host);
  EXPECT_EQ(row(3).power, 100);
}

TEST_F(NumericEntryTest, EscapeAndALoadCloseWithoutApplying) {
  place(3, Kind::Button);
  row(3).power = 10;
  open("button_threshold", 3, "10");
  typeText("77");
  // Escape closes the entry and discards the typed 77.
  key("Escape");
  EXPECT_FALSE(numericEntryOpen(*game));
  EXPECT_EQ(row(3).power, 10);

  open("button_threshold", 3, "10");
  typeText("77");
  // Loading a map closes and hides the entry, so a later Enter cannot apply the 77 to the new
  // level.
  newLevel(*game);  // loads the new map
  EXPECT_FALSE(numericEntryOpen(*game));
  EXPECT_FALSE(isShown(game->ui, findControl(game->ui, "Text1")));
  key("Return");
  EXPECT_FALSE(numericEntryOpen(*game));
}

TEST_F(NumericEntryTest, TheSpeedKeysRestForTenFramesAfterACommit) {
  place(3, Kind::Button);
  open("button_threshold", 3, "10");
  enter("4");
  // With D4 held after a commit, the speed is still -1 after 8 frames and becomes 2 by frame 12,
  // which bears out a rest of about ten frames.
  hold(Key::D4, true);
  turns(8);
  EXPECT_EQ(game->loop.speed, -1);
  turns(4);
  EXPECT_EQ(game->loop.speed, 2);
  hold(Key::D4, false);
}

// ---- Level Properties ----

class PropertiesTest : public EditorFixture {
 protected:
  // Opens the panel the way a player does, through the File menu.
  void openPanel() {
    clickControl("mnuFile");
    clickControl("mnuLevelProperties");
    ASSERT_TRUE(levelPropertiesOpen(*game));
  }
  Control& ctl(const char* name) { return control(game->ui, findControl(game->ui, name)); }
  // Clicking gives the box focus, and Ctrl+A selects its contents so the typed text replaces them.
  void typeInto(const char* name, const std::string& text) {
    clickControl(name);
    key("A", kCtrlHeld);
    typeText(text);
  }
  // Drags a scroll bar's thumb from the middle of its track to x (window pixels).
  void dragBar(const char* name, int x) {
    // Presses at the middle of the track, slides horizontally to x and releases at the same
    // height. An x past the track's end pins the thumb at its maximum.
    const UiBox b = box(name);
    down(b.x + b.w / 2, b.y + b.h / 2);
    moveTo(x, b.y + b.h / 2);
    up(x, b.y + b.h / 2);
  }
  // The order is time, efficiency and entries, each with gold, silver and pass. Index k lines up
  // with timegoal, effgoal and entsgoal, in that order.
  const std::array<const char*, kGoalBoxes> goalBoxes = {"txtTimeGold", "txtTimeSilver", "txtTimePass",
                                                         "txtEffGold",  "txtEffSilver",  "txtEffPass",
                                                         "txtEntGold",  "txtEntSilver",  "txtEntPass"};
};

// The level fields are set before opening so the panel has to show them, including a difficulty of
// 5 shown as "Medium" and an effgoal pass of -1.
TEST_F(PropertiesTest, OpensAtItsPlaceShowingTheLevelAndFitsTheSmallestWindow) {
  LevelInfo& info = game->level.info;
  info.name = "Drop Zone";
  info.author = "Ann";
  info.difficulty = 5;
  info.keepstate = 1;
  info.timegoal = {10, 20, 30};
  info.effgoal = {90, 80, -1};
  info.entsgoal = {1, 2, 3};
  info.colors[3] = rgb(1, 2, 3);
  info.sizeflags[4] = kTrue;
  openPanel();
  const UiBox panel = box("frameLevel");
  EXPECT_EQ(panel.x, 40);
  EXPECT_EQ(panel.y, 40);
  EXPECT_EQ(ctl("frameLevel").caption, "Level Properties");
  EXPECT_EQ(ctl("txtMapTitle").text, "Drop Zone");
  EXPECT_EQ(ctl("txtAuthor").text, "Ann");
  EXPECT_EQ(ctl("hDifficulty").value, 5);
  EXPECT_EQ(ctl("lblDifficulty").caption, "Medium");
  EXPECT_EQ(ctl("chkKeepState").value, 1);
  EXPECT_EQ(ctl("txtTimeSilver").text, "20");
  EXPECT_EQ(ctl("txtEffPass").text, "-1");
  EXPECT_EQ(ctl("txtEntPass").text, "3");
  EXPECT_EQ(ctl("pctColor3").colour, rgb(1, 2, 3));
  EXPECT_EQ(ctl("chkSize4").value, 1);
  EXPECT_EQ(ctl("chkColor0").value, 1);

  // Every control the panel holds lies inside it and inside an 800 x 600 window.
  const ControlId frame = findControl(game->ui, "frameLevel");
  // Each child must lie inside the panel and inside an 800×600 window, so the panel fits the
  // smallest window.
  for (const ControlId child : control(game->ui, frame).children) {
    const UiBox b = screenBox(game->ui, child);
    const std::string& name = control(game->ui, child).name;
    EXPECT_TRUE(b.x >= panel.x && b.y >= panel.y && b.x + b.w <= panel.x + panel.w && b.y + b.h <= panel.y + panel.h)
        << name;
    EXPECT_LE(b.x + b.w, 800) << name;
    EXPECT_LE(b.y + b.h, 600) << name;
  }
  EXPECT_TRUE(isShown(game->ui, findControl(game->ui, "cmdUpload")));
}

TEST_F(PropertiesTest, UploadRefusesWithAMessageOrSendsTheLevelItself) {
  game->online.server = "http://127.0.0.1:9/";  // nobody there
  openPanel();
  // A 24-character title is refused before anything is sent. The host opens nothing and is not
  // minimised.
  typeInto("txtMapTitle", std::string(24, 'x'));
  typeInto("txtAuthor", "Ann");
  clickControl("cmdUpload");
  ASSERT_TRUE(isShown(game->ui, findControl(game->ui, "msgbox")));
  EXPECT_EQ(ctl("txtMessage").caption, "Error: Map title too long");
  EXPECT_TRUE(host->opened.empty());
  EXPECT_FALSE(host->isMinimised);
  // Calling onClick directly dismisses the message box.
  ctl("cmdMsgOK").onClick();

  // Passed: the game sends the level (online/upload_test.cpp) and hands nothing to a browser.
  typeInto("txtMapTitle", "Drop Zone");
  soundNames();  // forget the sounds so far
  clickControl("cmdUpload");
  // A passing click plays a single "mouse" sound.
  EXPECT_EQ(soundNames(), std::vector<std::string>{"mouse"});
  // Waiting for the upload and then running one frame lets the failure from the unreachable server
  // reach the message box.
  waitForUpload(*game);
  turns(1);
  EXPECT_NE(ctl("txtMessage").caption.find("cannot be reached"), std::string::npos);
  EXPECT_TRUE(host->opened.empty());
  EXPECT_FALSE(host->isMinimised);
}

// A file's dot count beyond the slider is shown and kept; only moving the slider changes it.
TEST_F(PropertiesTest, ADotCountBeyondTheSliderIsShownAndKept) {
  // 500 is past the slider's maximum of 150. The label shows the real count while the thumb sits
  // at 150, and the level keeps 500 until the slider moves.
  game->level.info.maxdots = 500;
  openPanel();
  EXPECT_EQ(ctl("lblDots").caption, "500 dots.");
  EXPECT_EQ(ctl("hDots").value, 150);
  EXPECT_EQ(game->level.info.maxdots, 500);
  game->loop.resetcountdown = 0;
  clickControl("cmdLApply");
  EXPECT_EQ(game->level.info.maxdots, 500);
  // Apply arms the dot reset without cutting the count back to the slider's value.
  EXPECT_GT(game->loop.resetcountdown, 0) << "the dots were armed";
}

TEST_F(PropertiesTest, ClosingWithXKeepsTheSlidersDotCountWithoutResettingTheDots) {
  // Twelve frames let the new map's own reset finish, so any later countdown would come from the
  // panel.
  turns(12);  // the new map's own dot reset is over
  ASSERT_EQ(game->loop.resetcountdown, 0);
  // A dead dot 149 shows whether anything reset the dots.
  game->level.dots[149].alive = kFalse;
  game->level.info.timegoal = {1, 2, 3};
  openPanel();
  // Writing the text directly changes only the box, so the timegoal check below shows whether
  // closing read it.
  ctl("txtTimeGold").text = "77";
  const UiBox bar = box("hDots");
  // Dragging past the right end sets the maximum of 150, and the slider writes maxdots at once.
  dragBar("hDots", bar.x + bar.w + 40);
  EXPECT_EQ(game->level.info.maxdots, 150);
  EXPECT_EQ(ctl("lblDots").caption, "150 dots.");
  // lblfx closes the panel without Apply. The count is kept, no reset is armed, the dot stays dead
  // and the goals stay unchanged.
  clickControl("lblfx");
  EXPECT_FALSE(levelPropertiesOpen(*game));
  EXPECT_EQ(game->level.info.maxdots, 150);
  EXPECT_EQ(game->loop.resetcountdown, 0);
  EXPECT_FALSE(game->level.dots[149].alive);
  EXPECT_EQ(game->level.info.timegoal[0], 1) << "x reads no goal box";
}

TEST_F(PropertiesTest, DifficultyFollowsItsScrollBar) {
  game->level.info.difficulty = 3;
  openPanel();
  EXPECT_EQ(ctl("lblDifficulty").caption, "Easy");
  const UiBox b = box("hDifficulty");
  // One click on the right arrow steps the difficulty by 1, from 3 to 4.
  click(b.x + b.w - 3, b.y + b.h / 2);  // the right arrow
  EXPECT_EQ(game->level.info.difficulty, 4);
  EXPECT_EQ(ctl("lblDifficulty").caption, "Medium");
  dragBar("hDifficulty", b.x + b.w + 40);
  EXPECT_EQ(game->level.info.difficulty, 10);
  EXPECT_EQ(ctl("lblDifficulty").caption, "FFFUUU");
}

TEST_F(PropertiesTest, ApplyRefusesGoalsThatAreNoSixteenBitWholeNumbers) {
  LevelInfo& info = game->level.info;
  info.timegoal = {1, 2, 3};
  info.effgoal = {4, 5, 6};
  info.entsgoal = {7, 8, 9};
  openPanel();
  game->loop.resetcountdown = 0;
  // The valid range is -32768 to 32767, so "40000" is refused. "abc", "1.5" and "" fail as well,
  // while " 12 " passes as 12.
  const std::vector<std::string> typed = {"100", "abc", "-32768", "32767", "40000", "1.5", " 12 ", "", "-1"};
  for (size_t k = 0; k < typed.size(); ++k) setText(game->ui, findControl(game->ui, goalBoxes[k]), typed[k]);
  clickControl("cmdLApply");
  // A single bad box refuses the whole Apply. The panel stays open, no goal changes, no reset is
  // armed and a message appears.
  EXPECT_TRUE(levelPropertiesOpen(*game));
  EXPECT_EQ(info.timegoal, (std::array<int16_t, 3>{1, 2, 3}));
  EXPECT_EQ(info.effgoal, (std::array<int16_t, 3>{4, 5, 6}));
  EXPECT_EQ(info.entsgoal, (std::array<int16_t, 3>{7, 8, 9}));
  EXPECT_EQ(game->loop.resetcountdown, 0);
  EXPECT_FALSE(ctl("lblLMessage").caption.empty());
  // Refused boxes turn pink (255,200,200) and accepted boxes stay white.
  const std::vector<bool> bad = {false, true, false, false, true, true, false, true, false};
  for (size_t k = 0; k < bad.size(); ++k)
    EXPECT_EQ(ctl(goalBoxes[k]).colour, bad[k] ? rgb(255, 200, 200) : rgb(255, 255, 255)) << goalBoxes[k];

  // Mended, the boxes turn white as they are typed, and Apply takes them.
  typeInto("txtTimeSilver", "25");
  EXPECT_EQ(ctl("txtTimeSilver").colour, rgb(255, 255, 255));
  for (const char* name : {"txtEffSilver", "txtEffPass", "txtEntSilver"}) setText(game->ui, findControl(game->ui, name), "0");
  clickControl("cmdLApply");
  EXPECT_FALSE(levelPropertiesOpen(*game));
  // Apply stores all nine goals at once. " 12 " lands as 12 and the boundary values are kept
  // exactly.
  EXPECT_EQ(info.timegoal, (std::array<int16_t, 3>{100, 25, -32768}));
  EXPECT_EQ(info.effgoal, (std::array<int16_t, 3>{32767, 0, 0}));
  EXPECT_EQ(info.entsgoal, (std::array<int16_t, 3>{12, 0, -1}));
  EXPECT_GT(game->loop.resetcountdown, 0) << "the dots were armed";
}

TEST_F(PropertiesTest, TitleAndAuthorAreCheckedAsTypedAndTheLevelKeepsThemClean) {
  openPanel();
  typeInto("txtMapTitle", "My Level");
  EXPECT_EQ(ctl("txtMapTitle").colour, rgb(255, 255, 255));
  // The level name follows each keystroke, not only a commit.
  EXPECT_EQ(game->level.info.name, "My Level");
  typeText("\xC3\xA9#");
  EXPECT_EQ(ctl("txtMapTitle").colour, rgb(255, 200, 200));
  // Each of the two disallowed characters is stored as one dash, while the box turns pink.
  EXPECT_EQ(game->level.info.name, "My Level--");
  key("Return");
  // Return puts the cleaned text back into the box. It stays pink because a dash is not accepted.
  EXPECT_EQ(ctl("txtMapTitle").text, "My Level--");
  EXPECT_EQ(ctl("txtMapTitle").colour, rgb(255, 200, 200));

  typeInto("txtAuthor", "abcdefghijklmnopqrstuvw");
  EXPECT_EQ(ctl("txtAuthor").colour, rgb(255, 255, 255));
  typeText("x");
  // The 24th character exceeds the 23-character limit, and Backspace makes the box acceptable
  // again.
  EXPECT_EQ(ctl("txtAuthor").colour, rgb(255, 200, 200)) << "24 characters";
  key("Backspace");
  EXPECT_EQ(ctl("txtAuthor").colour, rgb(255, 255, 255));
  EXPECT_EQ(game->level.info.author, "abcdefghijklmnopqrstuvw");
}

TEST_F(PropertiesTest, ChecksAndSwatchesWriteTheLevelAtOnce) {
  LevelInfo& info = game->level.info;
  info.keepstate = 0;
  info.colorflags = {kTrue, kFalse, kFalse, kFalse, kFalse, kFalse, kFalse};
  info.sizeflags = {kTrue, kTrue, kTrue, kFalse, kFalse, kFalse};
  openPanel();
  clickControl("chkKeepState");
  clickControl("chkColor0");
  clickControl("chkColor2");
  clickControl("chkSize1");
  clickControl("chkSize5");
  // Each click toggles its flag immediately, with no Apply: chkColor0 clears a set flag and
  // chkSize1 clears a set size.
  EXPECT_EQ(info.keepstate, 1);
  EXPECT_EQ(info.colorflags, (std::array<Flag, 7>{kFalse, kFalse, kTrue, kFalse, kFalse, kFalse, kFalse}));
  EXPECT_EQ(info.sizeflags, (std::array<Flag, 6>{kTrue, kFalse, kTrue, kFalse, kFalse, kTrue}));

  // The swatch opens the colour picker. OK writes the chosen colour into both the level and the
  // swatch, and the panel stays open.
  clickControl("pctColor1");
  ASSERT_TRUE(isShown(game->ui, findControl(game->ui, "colourpicker")));
  clickControl("cmdSwatch5");
  clickControl("cmdColourOK");
  EXPECT_EQ(info.colors[1], swatchColour(5));
  EXPECT_EQ(ctl("pctColor1").colour, swatchColour(5));
  EXPECT_TRUE(levelPropertiesOpen(*game));
}

TEST_F(PropertiesTest, ALoadHidesThePanel) {
  openPanel();
  // Loading a new map hides an open panel.
  newLevel(*game);
  EXPECT_FALSE(levelPropertiesOpen(*game));
}

}  // namespace
}  // namespace fizz::test
