// The dialogs driven as a player drives them: presses on their buttons and list rows,
// typed names, Return and Escape; the file dialog on a real folder made for the test.
#include "ui/dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "ui_fixture.h"

namespace fizz::test {
namespace {

namespace fs = std::filesystem;

class DialogTest : public UiFixture {
 protected:
  bool shown(std::string_view name) { return isShown(ui, id(name)); }
  bool anyMessage() { return findControl(ui, "msgbox") != kNoControl && shown("msgbox"); }

  // Return and Escape, or a press on one of the box's buttons.
  enum class Action { ClickOK, ClickYes, ClickNo, Escape, Return };
  void act(Action a) {
    switch (a) {
      case Action::ClickOK:
        clickOn("cmdMsgOK");
        break;
      case Action::ClickYes:
        clickOn("cmdMsgYes");
        break;
      case Action::ClickNo:
        clickOn("cmdMsgNo");
        break;
      case Action::Escape:
        key("Escape");
        break;
      case Action::Return:
        key("Return");
        break;
    }
  }
};

// Each case opens a fresh box, checks which buttons it shows, closes it one way and checks the
// single answer. It also checks that the box was hidden before the callback ran, and that
// reopening the box leaves the control count unchanged.
TEST_F(DialogTest, MessageBoxAnswers) {
  struct Case {
    bool question;
    Action action;
    const char* expected;
  };
  // A plain message answers "ok" to every way of closing it. A question answers yes to its Yes
  // button and to Return, and no to its No button and to Escape.
  const Case cases[] = {
      {false, Action::ClickOK, "ok"},  {false, Action::Escape, "ok"}, {false, Action::Return, "ok"},
      {true, Action::ClickYes, "yes"}, {true, Action::ClickNo, "no"}, {true, Action::Escape, "no"},
      {true, Action::Return, "yes"},
  };
  // Zero until the first case closes its box; from then on every case must leave the same number
  // of controls.
  size_t controls = 0;
  for (const Case& k : cases) {
    std::vector<std::string> answers;
    bool hiddenFirst = false;
    if (k.question) {
      // The callback records whether the box was already hidden when it ran, so the check below
      // sees that the box closes before the answer is given.
      askYesNo(*game, "Sure?", [&](bool yes) {
        hiddenFirst = !shown("msgbox");
        answers.push_back(yes ? "yes" : "no");
      });
    } else {
      showMessage(*game, "Done.", [&] {
        hiddenFirst = !shown("msgbox");
        answers.push_back("ok");
      });
    }
    // Labels failures with the kind and the action's enum index, e.g. "question 3" for Escape on a
    // question.
    const std::string what =
        std::string(k.question ? "question " : "message ") + std::to_string(static_cast<int>(k.action));
    ASSERT_TRUE(shown("msgbox")) << what;
    EXPECT_EQ(topModal(ui), id("msgbox"));
    EXPECT_EQ(c("txtMessage").caption, k.question ? "Sure?" : "Done.");
    EXPECT_EQ(shown("cmdMsgOK"), !k.question) << what;
    EXPECT_EQ(shown("cmdMsgYes"), k.question) << what;
    EXPECT_EQ(shown("cmdMsgNo"), k.question) << what;
    // Pixel (2, 2) lies outside the box; the press must not close the modal box or give any
    // answer.
    click({2, 2});  // outside the box: nothing
    EXPECT_TRUE(answers.empty()) << what;

    act(k.action);
    EXPECT_FALSE(shown("msgbox")) << what;
    EXPECT_EQ(answers, std::vector<std::string>{k.expected}) << what;
    EXPECT_TRUE(hiddenFirst) << what;
    if (controls == 0) controls = ui.controls.size();
    EXPECT_EQ(ui.controls.size(), controls) << "the box is built once";
  }
}

TEST_F(DialogTest, MessageCallbackMayShowAnother) {
  int seconds = 0;
  // The first box's callback opens a second one. Since the first box is hidden before its callback
  // runs, the OK press ends with the second box shown and its text in txtMessage.
  showMessage(*game, "first", [&] { showMessage(*game, "second", [&] { ++seconds; }); });
  clickOn("cmdMsgOK");
  ASSERT_TRUE(shown("msgbox"));
  EXPECT_EQ(c("txtMessage").caption, "second");
  key("Escape");
  EXPECT_FALSE(shown("msgbox"));
  EXPECT_EQ(seconds, 1);
}

// Matching ignores case and must cover the whole name. * takes any run, including an empty one. ?
// takes exactly one character, so "é.txt" matches "?.txt" although é is two bytes. In "abcbd"
// against "a*b?", * takes "bc", b matches the second b and ? matches d.
TEST(DialogFiles, PatternMatching) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"level.physm", "*.physm", true},
      {"LEVEL.PhysM", "*.physm", true},
      {"level.physm.bak", "*.physm", false},
      {"level.phys", "*.physm", false},
      {".physm", "*.physm", true},
      {"é.txt", "?.txt", true},  // ? is one character, not one byte
      {"ab.txt", "?.txt", false},
      {"aXbYc", "a*b*c", true},
      {"abcbd", "a*b?", true},
      {"ac", "a?c", false},
      {"anything", "*", true},
      {"", "*", true},
      {"", "?", false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(matchesPattern(k.name, k.pattern), k.matches) << k.name << " ~ " << k.pattern;
}

// A folder of levels: two matching files in mixed case, files of other kinds, and two
// sub-folders, one holding a level and a folder of its own.
class DialogFileTest : public DialogTest {
 protected:
  TempDir dir;
  // chosen and cancels collect the request's callbacks across every open in one test, so tests
  // that reopen the dialog clear or count on from them.
  std::vector<fs::path> chosen;
  int cancels = 0;

  // b.physm and A.PHYSM match *.physm, while c.txt and notes do not. Zeta is empty; alpha holds
  // inner.physm and a sub-folder, deep.
  DialogFileTest() {
    for (const char* f : {"b.physm", "A.PHYSM", "c.txt", "notes"}) writeFile(dir / f, "x");
    fs::create_directories(dir / "Zeta");
    fs::create_directories(dir / "alpha" / "deep");
    writeFile(dir / "alpha" / "inner.physm", "x");
  }

  // An empty folder means the test's own folder; a name, when given, is offered in the name box.
  void open(bool save, fs::path folder = {}, std::string name = {}) {
    FileDialogRequest r;
    r.save = save;
    r.folder = folder.empty() ? dir.path() : folder;
    r.name = std::move(name);
    r.onChosen = [this](const fs::path& p) { chosen.push_back(p); };
    r.onCancel = [this] { ++cancels; };
    openFileDialog(*game, host, r);
  }
  std::vector<std::string> listed() { return c("lstFiles").items; }
  // Rows are 19 pixels high and start 2 pixels below the list's top, counted from the first row
  // scrolled into view. Aiming 9 pixels down hits a row's middle: with no scroll the third item (k
  // = 2) is at b.y + 2 + 38 + 9 = b.y + 49.
  Point row(std::string_view item) {
    const Control& l = c("lstFiles");
    const auto it = std::find(l.items.begin(), l.items.end(), item);
    EXPECT_NE(it, l.items.end()) << "no row " << item;
    const int k = static_cast<int>(it - l.items.begin()) - l.scroll;
    const UiBox b = screenBox(ui, id("lstFiles"));
    return {b.x + 20, b.y + 2 + 19 * k + 9};
  }
  // The two presses are 100 ms apart, close enough to pair. The clock then moves on 1000 ms so the
  // next press is not taken as part of this pair.
  void doublePress(std::string_view item) {
    const Point p = row(item);
    click(p);
    host.now += 100;
    click(p);
    host.now += 1000;
  }
  // Types a name over whatever the box holds, then Return.
  void enter(std::string_view name) {
    // Keys go to the control that has the keyboard, so the name box must have it. Ctrl+A then
    // Delete empties whatever it held.
    ASSERT_EQ(ui.focus, id("txtFileName"));
    key("A", kCtrlHeld);
    key("Delete");
    type(name);
    key("Return");
  }
};

TEST_F(DialogFileTest, ListsParentFoldersThenMatchingFilesByName) {
  // ".." comes first, then folders with a trailing slash, then matching files. Each group is
  // sorted by name ignoring case, so alpha comes before Zeta and A.PHYSM before b.physm; c.txt and
  // notes are not listed.
  const std::vector<std::string> expected{"..", "alpha/", "Zeta/", "A.PHYSM", "b.physm"};
  open(false);
  EXPECT_EQ(listed(), expected);
  EXPECT_EQ(c("filedialog").caption, "Open");
  EXPECT_EQ(c("cmdFileOK").caption, "Open");

  const auto names = [](const std::vector<FileEntry>& entries) {
    std::vector<std::string> out;
    for (const FileEntry& e : entries) out.push_back(e.name);
    return out;
  };
  // listFolder names folders without the slash and lists every folder whatever the pattern. The
  // pattern "*.TXT" still matches c.txt.
  EXPECT_EQ(names(listFolder(dir.path(), "*.TXT")),
            (std::vector<std::string>{"..", "alpha", "Zeta", "c.txt"}));
  EXPECT_EQ(names(listFolder(dir.path(), "*")),
            (std::vector<std::string>{"..", "alpha", "Zeta", "A.PHYSM", "b.physm", "c.txt", "notes"}));

  const auto root = listFolder("/", "*");
  ASSERT_FALSE(root.empty());
  EXPECT_NE(root.front().kind, FileEntry::Kind::Parent);  // nothing above the root
  // A missing folder lists only "..", and so does a folder that cannot be read, so the player can
  // still climb out. Zeta's permissions are put back afterwards.
  EXPECT_EQ(names(listFolder(dir / "missing", "*")), std::vector<std::string>{".."});
  if (::geteuid() != 0) {  // the superuser reads any folder
    fs::permissions(dir / "Zeta", fs::perms::none);
    EXPECT_EQ(names(listFolder(dir / "Zeta", "*")), std::vector<std::string>{".."});
    fs::permissions(dir / "Zeta", fs::perms::owner_all);
  }
}

TEST_F(DialogFileTest, BrowsesIntoFoldersAndBackUp) {
  // The folder's path ends in a separator, yet ".." still leads to the test folder, as the second
  // listing shows.
  open(false, dir / "alpha" / "");  // a trailing separator still has its parent one step up
  EXPECT_EQ(listed(), (std::vector<std::string>{"..", "deep/", "inner.physm"}));
  doublePress("..");
  EXPECT_EQ(listed(), (std::vector<std::string>{"..", "alpha/", "Zeta/", "A.PHYSM", "b.physm"}));
  // lblFolder shows the folder now listed.
  EXPECT_EQ(c("lblFolder").caption, dir.path().string());

  doublePress("alpha/");
  EXPECT_EQ(listed(), (std::vector<std::string>{"..", "deep/", "inner.physm"}));
  EXPECT_EQ(ui.focus, id("txtFileName"));
  doublePress("..");
  // Typing a folder's name and pressing Return opens that folder, as a double press would; nothing
  // is chosen and the dialog stays.
  enter("Zeta");  // a folder's name browses too
  EXPECT_EQ(listed(), std::vector<std::string>{".."});
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(shown("filedialog"));
}

TEST_F(DialogFileTest, PickingAFileNamesItAndDoublePressOpensIt) {
  open(false);
  EXPECT_EQ(ui.focus, id("txtFileName"));
  EXPECT_TRUE(host.textInput);
  click(row("b.physm"));
  EXPECT_EQ(c("txtFileName").text, "b.physm");
  click(row("alpha/"));  // a folder leaves the name alone
  EXPECT_EQ(c("txtFileName").text, "b.physm");
  // Moves the clock well past the pairing time so the first press on A.PHYSM does not pair with
  // the press on alpha/.
  host.now += 1000;
  doublePress("A.PHYSM");
  EXPECT_EQ(chosen, std::vector<fs::path>{dir / "A.PHYSM"});
  EXPECT_FALSE(shown("filedialog"));
  EXPECT_EQ(ui.focus, kNoControl);
  EXPECT_FALSE(host.textInput);
}

TEST_F(DialogFileTest, RefusesPathsAndKeepsTheDialog) {
  open(true);
  // Each is refused as a path: separators of both kinds, the . and .. folder names, and an
  // absolute path. After each refusal the message closes, the dialog stays and the name box has
  // the keyboard again.
  for (const char* name : {"a/b", "a\\b", ".", "..", "/tmp/x"}) {
    enter(name);
    ASSERT_TRUE(anyMessage()) << name;
    EXPECT_EQ(c("txtMessage").caption, "Please type a file name, not a path.");
    EXPECT_TRUE(shown("filedialog"));
    clickOn("cmdMsgOK");
    EXPECT_FALSE(shown("msgbox"));
    EXPECT_TRUE(shown("filedialog")) << name;
    EXPECT_EQ(ui.focus, id("txtFileName")) << "the name box has the keyboard again";
  }
  // Spaces alone count as no name, since names are trimmed (see "  spaced  " below).
  enter("   ");  // nothing typed: nothing happens
  EXPECT_FALSE(shown("msgbox"));
  EXPECT_TRUE(shown("filedialog"));
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(cancels, 0);
}

TEST_F(DialogFileTest, SavingAddsTheExtension) {
  struct Case {
    const char* typed;
    const char* saved;
  };
  // A name is trimmed and gets .physm only when it has no extension: "level" becomes
  // "level.physm", while "my.map" is kept as typed.
  const Case cases[] = {
      {"level", "level.physm"},       {"level.physm", "level.physm"},
      {"my.map", "my.map"},  // a name with an extension keeps it
      {"  spaced  ", "spaced.physm"}, {"été", "été.physm"},
  };
  for (const Case& k : cases) {
    chosen.clear();
    open(true);
    EXPECT_EQ(c("cmdFileOK").caption, "Save");
    enter(k.typed);
    EXPECT_FALSE(anyMessage()) << k.typed;
    EXPECT_EQ(chosen, std::vector<fs::path>{dir / k.saved}) << k.typed;
    EXPECT_FALSE(shown("filedialog"));
  }
}

TEST_F(DialogFileTest, SavingAsksBeforeReplacing) {
  // A full path is offered, but only its last part, "b", is shown, selected so typing replaces it.
  // Return adds .physm, and b.physm exists, so the dialog asks before replacing it.
  open(true, {}, (dir / "b").string());  // a path offered: its name is shown
  EXPECT_EQ(selectedText(c("txtFileName")), "b") << "the offered name is selected";
  key("Return");
  ASSERT_TRUE(anyMessage());
  EXPECT_EQ(c("txtMessage").caption, "Replace b.physm?");
  EXPECT_TRUE(shown("cmdMsgYes"));
  clickOn("cmdMsgNo");
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(shown("filedialog"));
  EXPECT_EQ(ui.focus, id("txtFileName"));

  key("Return");
  ASSERT_TRUE(anyMessage());
  // On the question box Return means Yes, which chooses the file and closes both boxes.
  key("Return");  // Yes
  EXPECT_EQ(chosen, std::vector<fs::path>{dir / "b.physm"});
  EXPECT_FALSE(shown("filedialog"));
  EXPECT_FALSE(shown("msgbox"));
}

TEST_F(DialogFileTest, OpeningAMissingFileSaysSo) {
  open(false);
  enter("missing.physm");
  ASSERT_TRUE(anyMessage());
  EXPECT_EQ(c("txtMessage").caption, "missing.physm was not found.");
  // Escape closes only the message; the file dialog stays so another name can be typed.
  key("Escape");
  EXPECT_TRUE(shown("filedialog"));
  EXPECT_TRUE(chosen.empty());
  enter("b.physm");
  EXPECT_EQ(chosen, std::vector<fs::path>{dir / "b.physm"});
}

TEST_F(DialogFileTest, EscapeAndCancelCloseWithoutChoosing) {
  open(false);
  key("Escape");  // the name box has the keyboard
  EXPECT_FALSE(shown("filedialog"));
  EXPECT_FALSE(host.textInput);
  EXPECT_EQ(cancels, 1);

  open(false);
  // Pressing a row takes the keyboard from the name box, yet Escape still cancels the whole
  // dialog.
  click(row("b.physm"));  // the list took the keyboard's place
  ASSERT_EQ(ui.focus, kNoControl);
  key("Escape");
  EXPECT_FALSE(shown("filedialog"));
  EXPECT_EQ(cancels, 2);

  open(false);
  clickOn("cmdFileCancel");
  EXPECT_FALSE(shown("filedialog"));
  EXPECT_EQ(cancels, 3);
  EXPECT_TRUE(chosen.empty());
}

class DialogColourTest : public DialogTest {
 protected:
  std::vector<Rgb> chosen;
  // Each OK adds the chosen colour to chosen; Cancel adds nothing.
  void open(Rgb initial) {
    openColourChooser(*game, initial, [this](Rgb c) { chosen.push_back(c); });
  }
};

TEST_F(DialogColourTest, SwatchesAndBarsMakeTheChosenColour) {
  open(rgb(10, 20, 30));
  EXPECT_EQ(c("hRed").value, 10);
  EXPECT_EQ(c("hGreen").value, 20);
  EXPECT_EQ(c("hBlue").value, 30);
  EXPECT_EQ(c("picColourPreview").colour, rgb(10, 20, 30));

  // A swatch press sets the preview, the three bars and their number labels to the swatch's
  // colour.
  clickOn("cmdSwatch13");
  const Rgb swatch = swatchColour(13);
  EXPECT_EQ(c("picColourPreview").colour, swatch);
  EXPECT_EQ(c("hBlue").value, blueOf(swatch));
  EXPECT_EQ(c("lblRedValue").caption, std::to_string(redOf(swatch)));

  // The drag goes far past the window; the green bar clamps at 255. Red and blue keep the swatch's
  // values, as the chosen colour shows.
  press(centre("hGreen"));
  moveTo({2000, 2000}, kLeftButton);
  release({2000, 2000});
  EXPECT_EQ(c("hGreen").value, 255);
  EXPECT_TRUE(chosen.empty()) << "nothing is chosen before OK";
  clickOn("cmdColourOK");
  EXPECT_EQ(chosen, std::vector<Rgb>{rgb(redOf(swatch), 255, blueOf(swatch))});
  EXPECT_FALSE(shown("colourpicker"));

  // Sorting all swatch colours and finding no equal neighbours proves that no two swatches share a
  // colour.
  std::vector<Rgb> all;
  for (int k = 0; k < kSwatchCount; ++k) all.push_back(swatchColour(k));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "two swatches of one colour";
}

TEST_F(DialogColourTest, SwatchesAndPreviewAreDrawnInTheirColours) {
  // Gives the window real pixels and lays the panels out so the chooser is drawn at its place on
  // screen.
  game->render.window.resize(800, 600, rgb(0, 0, 0));
  layoutPanels(ui, 800, 600);
  open(rgb(200, 100, 50));
  drawUi(*game);
  for (const char* name : {"cmdSwatch0", "cmdSwatch13", "cmdSwatch47", "picColourPreview"}) {
    const Point p = centre(name);
    // The pixel at each control's centre must be that control's own colour; the preview is also
    // checked against the colour it opened with.
    EXPECT_EQ(game->render.window.getPixel(p.x, p.y), *c(name).colour) << name;
  }
  EXPECT_EQ(game->render.window.getPixel(centre("picColourPreview").x, centre("picColourPreview").y),
            rgb(200, 100, 50));
}

TEST_F(DialogColourTest, ClosingActions) {
  struct Case {
    const char* what;
    bool ok;  // chosen (the initial colour) or not
  };
  // OK and Return give back the opening colour unchanged; Cancel and Escape give nothing.
  const Case cases[] = {
      {"cmdColourOK", true}, {"Return", true}, {"cmdColourCancel", false}, {"Escape", false}};
  for (const Case& k : cases) {
    chosen.clear();
    open(rgb(1, 2, 3));
    const std::string what = k.what;
    if (what == "Return" || what == "Escape")
      key(what);
    else
      clickOn(what);
    EXPECT_FALSE(shown("colourpicker")) << what;
    EXPECT_EQ(chosen, k.ok ? std::vector<Rgb>{rgb(1, 2, 3)} : std::vector<Rgb>{}) << what;
  }
}

// Every dialog sits centred in an 800 x 600 window with all its controls inside it.
TEST_F(DialogTest, DialogsFitTheWindow) {
  // All three dialogs are opened at once, the colour chooser with no callback, then laid out for
  // 800 x 600.
  TempDir dir;
  showMessage(*game, "text");
  FileDialogRequest request;
  request.folder = dir.path();
  openFileDialog(*game, host, request);
  openColourChooser(*game, 0, {});
  layoutPanels(ui, 800, 600);
  for (const char* name : {"msgbox", "filedialog", "colourpicker"}) {
    const ControlId panel = id(name);
    const UiBox p = screenBox(ui, panel);
    EXPECT_TRUE(control(ui, panel).modal);
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + p.w, 800) << name;
    EXPECT_LE(p.y + p.h, 600) << name;
    // The left gap equals the right gap within one pixel, which allows for an odd leftover width.
    EXPECT_LE(std::abs(p.x - (800 - p.x - p.w)), 1) << name << " is centred";
    // Walks every descendant of the panel with a stack, not only its direct children, checking
    // that each box lies inside the panel.
    std::vector<ControlId> todo = control(ui, panel).children;
    while (!todo.empty()) {
      const ControlId k = todo.back();
      todo.pop_back();
      const UiBox b = screenBox(ui, k);
      EXPECT_TRUE(b.x >= p.x && b.y >= p.y && b.x + b.w <= p.x + p.w && b.y + b.h <= p.y + p.h)
          << control(ui, k).name << " leaves " << name;
      for (const ControlId child : control(ui, k).children) todo.push_back(child);
    }
  }
}

}  // namespace
}  // namespace fizz::test
