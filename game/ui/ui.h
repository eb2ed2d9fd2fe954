// The control toolkit: every button, check box, slider, list, text box, menu and dialog of
// the game's screens, drawn on the game's own surface.
//
// Controls are rows of one table (`Ui::controls`), addressed by index (ControlId) and found
// by name; a row is never removed, so an id stays valid for the whole run. Each control has
// a parent (-1 for a top-level control, usually a panel) and a box relative to its parent's
// top-left corner (a top-level control's box is in window pixels). Top-level controls are
// stacked in `zorder`, back to front; children are stacked in the order they were added.
//
// The rules every control keeps:
//   - Hit testing runs top-down: the topmost top-level control first, within it the last
//     child first. A press a control takes never reaches the level (the event functions
//     return true).
//   - The control that took a press keeps the moves and the release (capture), wherever
//     the pointer goes: a slider reaches its ends past the track.
//   - One hovered control at a time; it is cleared when the pointer leaves the window.
//   - One focused text box. While it, an open menu or list, or a modal panel has the
//     keyboard, the game's keys do nothing (keysCaptured).
//   - While a modal panel is shown, presses outside it are taken and do nothing, and the
//     world is frozen (the frame loop asks modalOpen). A text box below the topmost modal
//     keeps its focus but not the keys: they go to the modal until it closes.
//   - Panels are kept inside the window (layoutPanels).
//   - A control may carry a hint, one line naming what it does. It shows once the pointer
//     has rested on the control for kHintDelay ms of the host's ticks (no button held),
//     below and right of the pointer, never over it; the next move or press takes it away
//     and the rest starts again. Passive controls (palette cells, settings rows) have hints
//     too, though they take no presses. The hint is drawn last, over open menus.
//
// Screens build their controls once and give them callbacks (onClick, onChange, onHover,
// onCommit); the callbacks hold what they need (the game) by reference.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "render/render_state.h"

namespace fizz {

class Host;
class Surface;

enum class ControlKind : uint8_t {
  Panel,      // a container; may be centred or anchored, and modal
  Button,     // a picture button: plain picture, highlighted copy while hovered
  Label,      // one line of text
  Picture,    // a named picture from "gfx"
  Tile,       // a container whose children pass their presses to it (onClick of the tile)
  CheckBox,   // value 0 or 1, toggled by a press
  Slider,     // a track with a thumb, value minValue..maxValue
  ScrollBar,  // horizontal: an arrow at each end and a thumb between
  DropDown,   // pick-only list: shows the chosen item, opens a list below itself
  ListBox,    // a scrolling list of items, one chosen (value), double press commits
  TextBox,    // one line of editable text
  TextView,   // read-only text of several lines, wrapped, scrolled with the wheel
  MenuBar,    // a strip along the top holding Menu controls
  Menu,       // a title in the menu bar; its MenuItem children drop down while open
  MenuItem,   // an entry of a menu; `checked` shows a check mark
};
// "panel", "button", "label", "picture", "tile", "checkbox", "slider", "scrollbar",
// "dropdown", "list", "textbox", "textview", "menubar", "menu", "menuitem".
std::string_view controlKindName(ControlKind kind);

using ControlId = int;
constexpr ControlId kNoControl = -1;

// Where a top-level panel is placed by layoutPanels.
enum class Anchor : uint8_t { None, Centre, TopLeft, TopRight, BottomLeft, BottomRight };

struct UiBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Control {
  std::string name;                  // stable name, as scripts and traces use it
  ControlKind kind = ControlKind::Panel;
  ControlId parent = kNoControl;
  std::vector<ControlId> children;   // back to front
  int x = 0, y = 0, w = 0, h = 0;    // relative to the parent's top-left corner
  bool visible = true;
  bool enabled = true;
  std::string caption;               // button, label, check box, menu and panel title text
  double textSize = 12;
  std::string picture;               // picture name in "gfx" without ".png"; buttons and
                                     // check boxes add "0"/"1" for the plain/hovered
                                     // (unchecked/checked) copies
  bool highlighted = false;          // a button's highlighted copy is shown
  bool transparent = false;          // drawn by its owner, not by the toolkit (the HUD's
                                     // buttons), or a panel without a frame
  bool passive = false;              // a named place only (a palette cell, a settings row):
                                     // drawn by its owner, never takes the pointer, so
                                     // presses reach the level under it; scripts and traces
                                     // still find it by name
  std::optional<Rgb> colour;         // a button or picture with a colour is drawn as a box
                                     // of that colour (the colour chooser's swatches); a
                                     // text box's field is drawn in it, a label's text

  // Values: check box 0/1, slider and scroll bar minValue..maxValue, list and drop-down
  // the chosen item (-1 none).
  int value = 0, minValue = 0, maxValue = 100;
  int smallChange = 1;               // a scroll bar's arrows step by this
  std::vector<std::string> items;    // list, drop-down
  std::vector<bool> itemDisabled;    // drop-down: entries shown greyed that cannot be picked
                                     // (missing entries are pickable)
  int scroll = 0;                    // first item (list) or line (text view) shown
  bool checked = false;              // menu item check mark

  // Text box.
  std::string text;
  int caret = 0;                     // byte offsets into text, on character boundaries
  int anchor = 0;                    // the other end of the selection (== caret: none)
  int maxLength = 255;               // in characters

  // Panels.
  Anchor placement = Anchor::None;
  int marginX = 0, marginY = 0;      // distance from the anchored edges
  bool modal = false;

  std::function<void(int button)> onPress; // any button, at the press (before the kind's own
                                          // handling; a press of another button than the
                                          // left one ends there)
  std::function<void(int x, int y)> onDrag; // the pointer moved while the control holds the press
  std::function<void()> onRelease;        // the press the control took ended, wherever
  std::function<void()> onClick;          // buttons, tiles, menu items, check boxes (after the toggle)
  std::function<void(int)> onChange;      // sliders, scroll bars, lists, drop-downs, check boxes;
                                          // text boxes (0) when typing or editing changed the text
  std::function<void()> onHover;          // the pointer came onto the control
  std::function<void()> onCommit;         // text box: Return; list: double press
  std::function<void()> onCancel;         // modal panel: Escape; text box: Escape
  std::function<void()> onHide;           // the panel was hidden (by anyone)

  std::string hint;                       // what the control does, shown when the pointer rests
  std::function<std::string()> hintText;  // a hint that follows the game (a palette item's
                                          // stock, the selected object's rows); wins over hint
};

// How long the pointer rests on a control before its hint shows, in host ticks (ms).
constexpr uint32_t kHintDelay = 500;

// The pointer's rest and the hint it brings.
struct HintState {
  int x = 0, y = 0;                  // the pointer, window pixels
  bool inside = false;               // the pointer is over the window
  bool dismissed = false;            // a press took the hint away until the next move
  int buttons = 0;                   // buttons held: no hint while one is
  uint32_t restSince = 0;            // tick of the last move (or of the target's change)
  ControlId target = kNoControl;     // the control whose hint the pointer would show
  std::string text;                  // the hint shown, "" when none
};

struct Ui {
  std::vector<Control> controls;
  std::vector<ControlId> zorder;     // top-level controls, back to front
  ControlId hover = kNoControl;      // the control under the pointer
  ControlId captured = kNoControl;   // the control that took the press
  ControlId focus = kNoControl;      // the focused text box
  ControlId openPopup = kNoControl;  // the open drop-down or menu
  bool textInputStale = false;       // a hidden panel took the focused box with it: the
                                     // host's text input is still on (endStaleTextInput)
  int captureOffset = 0;             // where in a slider's thumb the press landed
  int lastPressTick = -1000;         // for a list's double press (the loop's frame serial)
  ControlId lastPressed = kNoControl;
  int lastPressItem = -1;
  int windowWidth = 1024, windowHeight = 768;

  // Pictures by name, loaded from `pictureFolder` on first use (a missing file is an empty
  // picture, and the control is drawn with plain shapes instead).
  std::filesystem::path pictureFolder;
  std::map<std::string, Surface, std::less<>> pictures;

  HintState hint;
};

// The game as the toolkit sees it: the renderer and the controls.
struct UiContext : virtual RenderContext {
  Ui ui;
};

// ---- building ----

// Adds a control and returns its id. A top-level control (parent -1) goes on top of zorder.
ControlId addControl(Ui& ui, ControlId parent, ControlKind kind, std::string name, int x, int y, int w, int h,
                     std::string caption = {});
Control& control(Ui& ui, ControlId id);
const Control& control(const Ui& ui, ControlId id);
// The control of that name, kNoControl when none.
ControlId findControl(const Ui& ui, std::string_view name);
// The box of a control in window pixels.
UiBox screenBox(const Ui& ui, ControlId id);
// A control is shown when it and every parent are visible (and an item of a menu only
// while its menu is open).
bool isShown(const Ui& ui, ControlId id);
// A drop-down's entry that is shown greyed and cannot be picked.
bool itemDisabled(const Control& c, int item);
// The changes below do nothing to kNoControl, so a screen that was never built can be
// shown and hidden by commands that run without it (tests, headless runs).
// Shows or hides a control. Hiding runs onHide when it was visible and drops the hover,
// capture, focus or open popup that lay within it.
void setVisible(Ui& ui, ControlId id, bool visible);
void bringToFront(Ui& ui, ControlId id);
// A menu in a menu bar, after the menus already there, and an item at the end of a menu.
ControlId addMenu(Ui& ui, ControlId bar, std::string name, std::string caption);
ControlId addMenuItem(Ui& ui, ControlId menu, std::string name, std::string caption);
// Sets a value (clamped to the control's range) without running onChange.
void setValue(Ui& ui, ControlId id, int value);
// Sets a text box's text (cut to its maxLength), caret at its end, nothing selected.
void setText(Ui& ui, ControlId id, std::string_view text);
// Places the anchored and centred top-level panels for a window of w x h and keeps every
// top-level panel inside the window.
void layoutPanels(Ui& ui, int w, int h);

// ---- the keyboard ----

// Gives a text box the keyboard (kNoControl takes it away); text input follows.
void setFocus(Ui& ui, Host& host, ControlId id);
// Ends the host's text input when the focused box went with a hidden panel.
void endStaleTextInput(Ui& ui, Host& host);
// A text box, an open popup or a modal panel has the keyboard: the game's keys do nothing.
bool keysCaptured(const Ui& ui);
// A modal panel is shown: the world is frozen.
bool modalOpen(const Ui& ui);
// The topmost modal panel shown, kNoControl when none.
ControlId topModal(const Ui& ui);

// ---- events (window pixels); each returns true when the toolkit took the event ----

bool uiMouseDown(UiContext& game, Host& host, int x, int y, int button, uint8_t modifiers);
bool uiMouseMove(UiContext& game, Host& host, int x, int y, int buttons);
bool uiMouseUp(UiContext& game, Host& host, int x, int y, int button);
bool uiWheel(UiContext& game, int x, int y, int notches);
// A key by SDL's name ("Backspace", "Left", "A", ...), with the modifiers held.
bool uiKeyDown(UiContext& game, Host& host, std::string_view key, uint8_t modifiers);
bool uiText(UiContext& game, std::string_view text);
// The pointer left the window: nothing is hovered.
void uiPointerLeft(Ui& ui);
// Closes the topmost of: an open popup, the focused text box (without committing, its
// onCancel), a modal panel (its onCancel). False when there was none of them.
bool uiEscape(UiContext& game, Host& host);

// The control under (x, y), deepest and topmost, or kNoControl. Presses on a tile's
// children find the tile.
ControlId hitTest(const Ui& ui, int x, int y);

// ---- hints ----

// The control whose hint a pointer at (x, y) shows: the deepest shown control there,
// passive ones included (an open menu's items first, nothing below a modal), or its nearest
// parent with a hint; kNoControl when none has one.
ControlId hintTargetAt(const Ui& ui, int x, int y);
// A control's hint as it reads now: hintText when set, else hint.
std::string hintOf(const Ui& ui, ControlId id);
// Once per frame, after the screens have placed their controls: the hint under a pointer
// that has rested kHintDelay ticks, or none.
void updateHint(Ui& ui, uint32_t now);
// Where a hint box of w x h goes for a pointer at (x, y) in a window of winW x winH: below
// and right of the pointer, clear of the arrow; above it when there is no room below;
// pushed left from the right edge. It never covers the pointer's arrow (kHintPointerW x
// kHintPointerH from the pointer's point).
constexpr int kHintPointerW = 16, kHintPointerH = 22;
constexpr double kHintTextSize = 12;
constexpr int kHintPadding = 6;
UiBox placeHint(int x, int y, int w, int h, int winW, int winH);
// The hint box for a text, as drawHint draws it.
UiBox hintBox(const Ui& ui, std::string_view text, int winW, int winH);

// ---- drawing ----

// Draws every shown top-level control, back to front, on the window, then the open popup
// and last the hint.
void drawUi(UiContext& game);
// The one check box picture of the game, kCheckBoxSize square with its top-left corner at
// (x, y): the toolkit's check boxes and the settings panel's check rows alike.
constexpr int kCheckBoxSize = 20;
void drawCheckPicture(Ui& ui, Surface& s, int x, int y, bool checked);

// A text box's caret and selection, for tests and drawing: the selected bytes.
std::string selectedText(const Control& c);

}  // namespace fizz
