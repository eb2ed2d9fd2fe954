// A text box's editing through the toolkit's key, text and pointer events: UTF-8 text
// kept whole, the length limit in characters, the editing keys with and without Shift, the
// clipboard, and how the box gives up the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/sprites.h"
#include "render/surface.h"
#include "ui_fixture.h"

namespace fizz::test {
namespace {

class TextBoxTest : public UiFixture {
 protected:
  ControlId box = kNoControl;

  TextBoxTest() {
    const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 200);
    box = addControl(ui, panel, ControlKind::TextBox, "txt", 10, 10, 300, 24);
    addControl(ui, panel, ControlKind::Button, "cmd", 10, 100, 80, 30);
    setFocus(ui, host, box);
  }
  Control& txt() { return control(ui, box); }
  void set(std::string text, int caret, int anchor) {
    txt().text = std::move(text);
    txt().caret = caret;
    txt().anchor = anchor;
  }
};

TEST_F(TextBoxTest, EditingKeys) {
  struct Case {
    const char* text;
    int caret, anchor;
    const char* key;
    uint8_t modifiers;
    const char* expected;
    int expectedCaret, expectedAnchor;
  };
  // "aé" is three bytes: the caret sits at 0, 1 or 3, never inside the é.
  const Case cases[] = {
      {"abc", 3, 3, "Backspace", 0, "ab", 2, 2},
      {"aé", 3, 3, "Backspace", 0, "a", 1, 1},
      {"abc", 0, 0, "Backspace", 0, "abc", 0, 0},
      {"abcd", 3, 1, "Backspace", 0, "ad", 1, 1},
      {"abc", 1, 1, "Delete", 0, "ac", 1, 1},
      {"aéb", 1, 1, "Delete", 0, "ab", 1, 1},
      {"abc", 3, 3, "Delete", 0, "abc", 3, 3},
      {"abcd", 1, 3, "Delete", 0, "ad", 1, 1},
      {"aé", 3, 3, "Left", 0, "aé", 1, 1},
      {"aé", 1, 1, "Right", 0, "aé", 3, 3},
      {"abc", 0, 0, "Left", 0, "abc", 0, 0},
      {"abc", 3, 3, "Right", 0, "abc", 3, 3},
      {"abc", 1, 1, "Right", kShiftHeld, "abc", 2, 1},
      {"abc", 2, 2, "Left", kShiftHeld, "abc", 1, 2},
      {"abcd", 3, 1, "Left", 0, "abcd", 1, 1},   // a selection collapses to its start
      {"abcd", 1, 3, "Right", 0, "abcd", 3, 3},  // or to its end
      {"abcd", 3, 1, "Left", kShiftHeld, "abcd", 2, 1},
      {"abc", 2, 2, "Home", 0, "abc", 0, 0},
      {"abc", 2, 2, "Home", kShiftHeld, "abc", 0, 2},
      {"abc", 1, 1, "End", 0, "abc", 3, 3},
      {"abc", 1, 1, "End", kShiftHeld, "abc", 3, 1},
      {"abc", 1, 1, "A", kCtrlHeld, "abc", 3, 0},
      {"abc", 1, 1, "A", 0, "abc", 1, 1},  // the letter itself comes as text
  };
  for (const Case& k : cases) {
    set(k.text, k.caret, k.anchor);
    EXPECT_TRUE(key(k.key, k.modifiers));
    const std::string what = std::string(k.text) + " " + k.key + " " + std::to_string(k.modifiers);
    EXPECT_EQ(txt().text, k.expected) << what;
    EXPECT_EQ(txt().caret, k.expectedCaret) << what;
    EXPECT_EQ(txt().anchor, k.expectedAnchor) << what;
  }
}

TEST_F(TextBoxTest, TypingKeepsTheLengthInCharactersAndDropsControlCharacters) {
  struct Case {
    int maxLength;
    const char* start;
    std::vector<std::string> typed;
    const char* expected;
  };
  const Case cases[] = {
      {255, "", {"ab", "c"}, "abc"},
      {3, "", {"aé", "日本"}, "aé日"},  // three characters, six bytes
      {2, "", {"日本語"}, "日本"},
      {3, "abc", {"d"}, "abc"},
      {255,
       "",
       {"a\tb\x01\n\x7f"
        "c"},
       "abc"},
  };
  for (const Case& k : cases) {
    txt().maxLength = k.maxLength;
    setText(ui, box, k.start);
    for (const std::string& t : k.typed) EXPECT_TRUE(type(t));
    EXPECT_EQ(txt().text, k.expected) << k.start << " max " << k.maxLength;
    EXPECT_EQ(txt().caret, static_cast<int>(txt().text.size()));
  }

  // Typing replaces the selection, and the selection's room counts.
  txt().maxLength = 4;
  set("abcd", 3, 1);
  type("XYZ");
  EXPECT_EQ(txt().text, "aXYd");
  EXPECT_EQ(txt().caret, 3);
  EXPECT_EQ(txt().anchor, 3);
}

TEST_F(TextBoxTest, ClipboardThroughTheHost) {
  set("hello world", 11, 6);
  key("C", kCtrlHeld);
  EXPECT_EQ(host.clipboard, "world");
  EXPECT_EQ(txt().text, "hello world");

  key("X", kCtrlHeld);
  EXPECT_EQ(txt().text, "hello ");
  EXPECT_EQ(txt().caret, 6);

  key("Home");
  key("V", kCtrlHeld);
  EXPECT_EQ(txt().text, "worldhello ");
  EXPECT_EQ(txt().caret, 5);

  host.clipboard = "keep";
  set("abc", 1, 1);
  key("C", kCtrlHeld);  // nothing selected: the clipboard is left alone
  key("X", kCtrlHeld);
  EXPECT_EQ(host.clipboard, "keep");
  EXPECT_EQ(txt().text, "abc");

  // A paste is typed text: line breaks dropped, cut to the room left.
  txt().maxLength = 8;
  set("abc", 3, 3);
  host.clipboard = "12\n34567";
  key("V", kCtrlHeld);
  EXPECT_EQ(txt().text, "abc12345");
}

TEST_F(TextBoxTest, ReturnCommitsEscapeCancels) {
  int commits = 0, cancels = 0;
  txt().onCommit = [&] { ++commits; };
  txt().onCancel = [&] { ++cancels; };
  setText(ui, box, "name");
  ASSERT_TRUE(host.textInput);

  EXPECT_TRUE(key("Return"));
  EXPECT_TRUE(key("Keypad Enter"));
  EXPECT_EQ(commits, 2);
  EXPECT_EQ(ui.focus, box);  // committing keeps the keyboard

  EXPECT_TRUE(key("Escape"));
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(ui.focus, kNoControl);
  EXPECT_FALSE(host.textInput);
  EXPECT_EQ(txt().text, "name");
  EXPECT_FALSE(key("Escape"));  // nothing left to close
  EXPECT_FALSE(type("x"));
  EXPECT_EQ(txt().text, "name");
  EXPECT_EQ(cancels, 1);
}

TEST_F(TextBoxTest, PressesGiveAndTakeTheKeyboard) {
  setFocus(ui, host, kNoControl);
  click(centre("txt"));
  EXPECT_EQ(ui.focus, box);
  EXPECT_TRUE(host.textInput);
  click(centre("cmd"));
  EXPECT_EQ(ui.focus, kNoControl);
  EXPECT_FALSE(host.textInput);
}

TEST_F(TextBoxTest, PressesPlaceTheCaretAndShiftOrDragSelects) {
  useGameFonts(FIZZ_ASSET_DIR);
  if (Surface().textWidth("abc", 12) == 0) GTEST_SKIP() << "no font to measure text with";
  setText(ui, box, "hello");
  const UiBox b = screenBox(ui, box);
  const Point start{b.x + 1, b.y + 10}, end{b.x + b.w - 2, b.y + 10};

  click(end);
  EXPECT_EQ(txt().caret, 5);
  EXPECT_EQ(txt().anchor, 5);
  press(start, kLeftButton, kShiftHeld);
  release(start);
  EXPECT_EQ(txt().caret, 0);
  EXPECT_EQ(selectedText(txt()), "hello");

  press(start);
  moveTo({end.x + 200, end.y + 50}, kLeftButton);  // the drag goes on outside the box
  release({end.x + 200, end.y + 50});
  EXPECT_EQ(txt().anchor, 0);
  EXPECT_EQ(txt().caret, 5);
}

}  // namespace
}  // namespace fizz::test
