/*
 * Keeps the toolkit's controls in one table indexed by ControlId, and routes pointer, wheel, key
 * and text events to them. Top-level controls are ordered back to front in zorder, and each parent
 * lists its children. Hit testing checks an open popup first, then walks zorder from the front; a
 * shown modal panel stops the search, so nothing beneath it is reached. A left press captures its
 * control: moves then drag it, and the release counts as a click only over that same control. Ui's
 * hover, captured, focus and openPopup ids are shared by all handlers, and setVisible clears them
 * when their control is hidden.
 */
#include "ui/ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "base/host.h"
#include "ui/ui_text.h"

namespace fizz {

// The name of each kind in lower case; "control" is returned only for a value that is none of the
// listed kinds.
std::string_view controlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Panel: return "panel";
    case ControlKind::Button: return "button";
    case ControlKind::Label: return "label";
    case ControlKind::Picture: return "picture";
    case ControlKind::Tile: return "tile";
    case ControlKind::CheckBox: return "checkbox";
    case ControlKind::Slider: return "slider";
    case ControlKind::ScrollBar: return "scrollbar";
    case ControlKind::DropDown: return "dropdown";
    case ControlKind::ListBox: return "list";
    case ControlKind::TextBox: return "textbox";
    case ControlKind::TextView: return "textview";
    case ControlKind::MenuBar: return "menubar";
    case ControlKind::Menu: return "menu";
    case ControlKind::MenuItem: return "menuitem";
  }
  return "control";
}

// ---- building ----

ControlId addControl(Ui& ui, ControlId parent, ControlKind kind, std::string name, int x, int y, int w, int h,
                     std::string caption) {
  // The id is the index the new control takes in the table once it is pushed below.
  const ControlId id = static_cast<ControlId>(ui.controls.size());
  Control c;
  c.name = std::move(name);
  c.kind = kind;
  c.parent = parent;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.caption = std::move(caption);
  // List boxes and drop-downs start with -1, meaning no item is chosen, the same value setValue
  // gives an out-of-range choice.
  if (kind == ControlKind::ListBox || kind == ControlKind::DropDown) c.value = -1;
  // The push may move the table, so a Control& taken before a call to addControl must not be used
  // after it.
  ui.controls.push_back(std::move(c));
  // A new top-level control goes to the end of zorder, which hit testing treats as the front; a
  // later child likewise lies over its earlier siblings.
  if (parent == kNoControl) ui.zorder.push_back(id);
  else ui.controls[static_cast<size_t>(parent)].children.push_back(id);
  return id;
}

ControlId addMenu(Ui& ui, ControlId bar, std::string name, std::string caption) {
  const Control& b = control(ui, bar);
  // The new menu starts right of the rightmost existing one, or at 4 on an empty bar. Example:
  // menus at x 4 width 50 and x 54 width 40 put the next at 94.
  int x = 4;
  for (const ControlId m : b.children) x = std::max(x, control(ui, m).x + control(ui, m).w);
  // A default Surface serves only to measure the caption's width at size 12; 20 pixels of padding
  // are added.
  const Surface measure;
  const int w = measure.textWidth(caption, 12) + 20;
  return addControl(ui, bar, ControlKind::Menu, std::move(name), x, 0, w, b.h, std::move(caption));
}

ControlId addMenuItem(Ui& ui, ControlId menu, std::string name, std::string caption) {
  constexpr int kItemHeight = 22, kItemWidth = 170;
  const Control& m = control(ui, menu);
  // Items stack below the menu's title, relative to the menu. Example: a menu 24 high with two
  // items already gets its third at y 24 + 2 × 22 = 68.
  const int y = m.h + kItemHeight * static_cast<int>(m.children.size());
  return addControl(ui, menu, ControlKind::MenuItem, std::move(name), 0, y, kItemWidth, kItemHeight, std::move(caption));
}

Control& control(Ui& ui, ControlId id) {
  // Only the assert checks the id; a bad id reaches the vector unchecked when asserts are off.
  assert(id >= 0 && static_cast<size_t>(id) < ui.controls.size());
  return ui.controls[static_cast<size_t>(id)];
}
const Control& control(const Ui& ui, ControlId id) {
  assert(id >= 0 && static_cast<size_t>(id) < ui.controls.size());
  return ui.controls[static_cast<size_t>(id)];
}

ControlId findControl(const Ui& ui, std::string_view name) {
  // A linear scan that returns the first control with that name, so of duplicate names the
  // earliest added wins.
  for (size_t i = 0; i < ui.controls.size(); ++i)
    if (ui.controls[i].name == name) return static_cast<ControlId>(i);
  return kNoControl;
}

UiBox screenBox(const Ui& ui, ControlId id) {
  UiBox b{0, 0, 0, 0};
  const Control& c = control(ui, id);
  b.w = c.w;
  b.h = c.h;
  // Positions are relative to the parent, so the offsets of the control and every ancestor are
  // summed. Example: a button at (10, 20) in a panel at (100, 50) lies at (110, 70).
  for (ControlId k = id; k != kNoControl; k = control(ui, k).parent) {
    b.x += control(ui, k).x;
    b.y += control(ui, k).y;
  }
  return b;
}

bool itemDisabled(const Control& c, int item) {
  // Items past the end of itemDisabled, and negative items, count as enabled.
  return item >= 0 && static_cast<size_t>(item) < c.itemDisabled.size() && c.itemDisabled[static_cast<size_t>(item)];
}

bool isShown(const Ui& ui, ControlId id) {
  // A control is hidden if it or any ancestor is invisible, or if it is a menu item whose menu is
  // not the open popup.
  for (ControlId k = id; k != kNoControl; k = control(ui, k).parent) {
    const Control& c = control(ui, k);
    if (!c.visible) return false;
    if (c.kind == ControlKind::MenuItem && ui.openPopup != c.parent) return false;
  }
  // For kNoControl the loop does not run, and this returns false.
  return id != kNoControl;
}

namespace {

// True when outer is inner itself or one of its ancestors.
bool within(const Ui& ui, ControlId inner, ControlId outer) {
  for (ControlId k = inner; k != kNoControl; k = control(ui, k).parent)
    if (k == outer) return true;
  return false;
}

}  // namespace

void setVisible(Ui& ui, ControlId id, bool visible) {
  if (id == kNoControl) return;
  Control& c = control(ui, id);
  // Returning on no change keeps onHide from running twice for one hiding.
  if (c.visible == visible) return;
  c.visible = visible;
  if (visible) return;
  // Hiding a panel clears the highlight of the hovered control inside it, since the hover id is
  // about to be dropped.
  if (ui.hover != kNoControl && within(ui, ui.hover, id)) control(ui, ui.hover).highlighted = false;
  // The text input the focused box asked for ends at the loop's next turn (textInputStale).
  if (ui.focus != kNoControl && within(ui, ui.focus, id)) ui.textInputStale = true;
  // Each shared id that points into the hidden subtree is reset, so no later event is sent to a
  // control that cannot be seen.
  for (ControlId* k : {&ui.hover, &ui.captured, &ui.focus, &ui.openPopup})
    if (*k != kNoControl && within(ui, *k, id)) *k = kNoControl;
  // Only the direct children's buttons lose their highlight here; deeper controls keep theirs.
  for (const ControlId child : c.children) {
    Control& ch = control(ui, child);
    if (ch.kind == ControlKind::Button) ch.highlighted = false;
  }
  // onHide runs last, when the shared state already shows the control closed.
  if (c.onHide) c.onHide();
}

void bringToFront(Ui& ui, ControlId id) {
  if (id == kNoControl) return;
  while (control(ui, id).parent != kNoControl) id = control(ui, id).parent;
  auto it = std::find(ui.zorder.begin(), ui.zorder.end(), id);
  if (it == ui.zorder.end()) return;
  ui.zorder.erase(it);
  ui.zorder.push_back(id);
}

void setValue(Ui& ui, ControlId id, int value) {
  if (id == kNoControl) return;
  Control& c = control(ui, id);
  switch (c.kind) {
    // A check box keeps only 0 or 1: any non-zero value checks it.
    case ControlKind::CheckBox: c.value = value != 0 ? 1 : 0; break;
    case ControlKind::ListBox:
    case ControlKind::DropDown:
      c.value = value >= 0 && value < static_cast<int>(c.items.size()) ? value : -1;
      break;
    // Other kinds are clamped to their range; if maxValue is below minValue, every value becomes
    // minValue. Example: min 0, max 10, value 15 gives 10.
    default: c.value = std::clamp(value, c.minValue, std::max(c.minValue, c.maxValue)); break;
  }
}

void setText(Ui& ui, ControlId id, std::string_view text) {
  if (id == kNoControl) return;
  Control& c = control(ui, id);
  // The text is cut to maxLength by limitCharacters, and caret and anchor both go to its end, so
  // nothing is selected.
  c.text = limitCharacters(text, c.maxLength);
  c.caret = c.anchor = static_cast<int>(c.text.size());
}

void layoutPanels(Ui& ui, int w, int h) {
  ui.windowWidth = w;
  ui.windowHeight = h;
  // Only top-level controls are placed; children keep their offsets and move with their parent.
  for (const ControlId id : ui.zorder) {
    Control& c = control(ui, id);
    switch (c.placement) {
      case Anchor::None: break;
      case Anchor::Centre:
        // Example: a 300-wide panel centred in an 800-wide window gets x (800 − 300) / 2 = 250.
        c.x = (w - c.w) / 2;
        c.y = (h - c.h) / 2;
        break;
      case Anchor::TopLeft:
        c.x = c.marginX;
        c.y = c.marginY;
        break;
      case Anchor::TopRight:
        c.x = w - c.w - c.marginX;
        c.y = c.marginY;
        break;
      case Anchor::BottomLeft:
        c.x = c.marginX;
        c.y = h - c.h - c.marginY;
        break;
      case Anchor::BottomRight:
        c.x = w - c.w - c.marginX;
        c.y = h - c.h - c.marginY;
        break;
    }
    if (c.kind == ControlKind::Panel || c.kind == ControlKind::MenuBar) {
      // Panels and menu bars are kept inside the window. Example: a 300-wide panel at x 600 in an
      // 800-wide window moves to 500; one wider than the window sits at 0.
      c.x = std::max(0, std::min(c.x, w - c.w));
      c.y = std::max(0, std::min(c.y, h - c.h));
    }
  }
}

// ---- the keyboard ----

void setFocus(Ui& ui, Host& host, ControlId id) {
  // A pending stop from a hidden box is dropped, because this call now decides whether text input
  // runs.
  ui.textInputStale = false;
  // Text input is started or stopped only when focus actually changes.
  if (ui.focus == id) return;
  ui.focus = id;
  if (id == kNoControl) host.stopTextInput();
  else host.startTextInput();
}

void endStaleTextInput(Ui& ui, Host& host) {
  if (!ui.textInputStale) return;
  ui.textInputStale = false;
  // If a callback has focused another box since the hiding, text input stays on.
  if (ui.focus == kNoControl) host.stopTextInput();
}

ControlId topModal(const Ui& ui) {
  // Walks zorder from the front, so the frontmost shown modal panel is returned.
  for (auto it = ui.zorder.rbegin(); it != ui.zorder.rend(); ++it)
    if (control(ui, *it).modal && isShown(ui, *it)) return *it;
  return kNoControl;
}

bool modalOpen(const Ui& ui) { return topModal(ui) != kNoControl; }

bool keysCaptured(const Ui& ui) {
  // True while the UI wants key presses: a shown focused box, an open popup or a shown modal.
  return (ui.focus != kNoControl && isShown(ui, ui.focus)) || ui.openPopup != kNoControl || modalOpen(ui);
}

namespace {

// The focused text box while it has the keyboard: a modal panel shown over it (a message
// box over a dialog) takes the keys until it closes, and the box has them again after.
ControlId keyboardFocus(const Ui& ui) {
  if (ui.focus == kNoControl || !isShown(ui, ui.focus)) return kNoControl;
  const ControlId m = topModal(ui);
  // With no modal, or with the focus inside the top modal, the box keeps the keys.
  return m == kNoControl || within(ui, ui.focus, m) ? ui.focus : kNoControl;
}

}  // namespace

// ---- hit testing ----

namespace {

// The popup list of an open drop-down: its box below the control, one row per item.
constexpr int kPopupRowHeight = 20;
constexpr int kMenuItemHeight = 22;

UiBox popupBox(const Ui& ui, ControlId id) {
  const Control& c = control(ui, id);
  UiBox b = screenBox(ui, id);
  b.y += b.h;
  // One 20-pixel row per item plus 4 of padding. Example: 5 items give a list 104 high, starting
  // at the control's bottom edge.
  b.h = kPopupRowHeight * static_cast<int>(c.items.size()) + 4;
  return b;
}

ControlId hitWithin(const Ui& ui, ControlId id, int x, int y) {
  const Control& c = control(ui, id);
  // A passive control and its whole subtree take no presses.
  if (!isShown(ui, id) || c.passive) return kNoControl;
  // Children are tried last-added first, and a hit in a child counts even outside its parent's
  // box; a tile takes every hit on its children for itself.
  for (auto it = c.children.rbegin(); it != c.children.rend(); ++it) {
    const ControlId hit = hitWithin(ui, *it, x, y);
    if (hit != kNoControl) return c.kind == ControlKind::Tile ? id : hit;
  }
  if (c.kind == ControlKind::Label && !c.onClick) {
    // Plain labels let presses through to what they lie on.
    return screenBox(ui, id).contains(x, y) && c.parent == kNoControl ? id : kNoControl;
  }
  return screenBox(ui, id).contains(x, y) ? id : kNoControl;
}

}  // namespace

ControlId hitTest(const Ui& ui, int x, int y) {
  if (ui.openPopup != kNoControl) {
    // A popup's rows lie outside its owner's box, so they are tested before the panels.
    const Control& p = control(ui, ui.openPopup);
    if (p.kind == ControlKind::DropDown && popupBox(ui, ui.openPopup).contains(x, y)) return ui.openPopup;
    if (p.kind == ControlKind::Menu)
      for (const ControlId item : p.children)
        if (isShown(ui, item) && screenBox(ui, item).contains(x, y)) return item;
  }
  for (auto it = ui.zorder.rbegin(); it != ui.zorder.rend(); ++it) {
    const ControlId hit = hitWithin(ui, *it, x, y);
    if (hit != kNoControl) return hit;
    // A shown modal that was not hit still ends the search, so presses outside it land on nothing.
    if (control(ui, *it).modal && isShown(ui, *it)) return kNoControl;  // nothing below a modal
  }
  return kNoControl;
}

// ---- events ----

namespace {

// Shorthand for a control of the game's Ui.
Control& at(UiContext& game, ControlId id) { return control(game.ui, id); }

// Runs a callback on a copy, so a callback that adds controls (and so moves the table)
// cannot pull the function out from under itself.
template <typename F, typename... A>
void fire(const F& f, A... a) {
  if (!f) return;
  const F copy = f;
  copy(a...);
}

// The track's first pixel is the minimum and its last the maximum, so both ends are
// reached without leaving the control.
int trackValue(const Control& c, int innerWidth, int x) {
  // An empty range, or a track at most one pixel wide, gives the minimum.
  if (innerWidth <= 1 || c.maxValue <= c.minValue) return c.minValue;
  const double range = c.maxValue - c.minValue;
  // Example: min 0, max 100, width 101 and x 50 give 0 + round(50 / 100 × 100) = 50; an x beyond
  // the track is clamped.
  const int v = c.minValue + static_cast<int>(std::lround(static_cast<double>(x) / (innerWidth - 1) * range));
  return std::clamp(v, c.minValue, c.maxValue);
}

// Each arrow is as wide as the bar is high, but at most a third of its width.
int scrollArrowWidth(const Control& c) { return std::min(c.h, c.w / 3); }

// A slider or scroll bar follows the pointer at x (window pixels).
void dragTo(UiContext& game, ControlId id, int x) {
  Control& c = at(game, id);
  const UiBox b = screenBox(game.ui, id);
  int v = c.value;
  if (c.kind == ControlKind::Slider) {
    v = trackValue(c, b.w, x - b.x);
  } else {
    const int a = scrollArrowWidth(c);
    // A scroll bar's track lies between its arrows. Example: width 120, height 16 gives arrows of
    // 16 and a track 88 wide, starting 16 pixels in.
    v = trackValue(c, b.w - 2 * a, x - b.x - a);
  }
  // onChange fires only when the value really changes.
  if (v == c.value) return;
  c.value = v;
  fire(c.onChange, v);
}

void openPopup(UiContext& game, ControlId id) {
  game.ui.openPopup = id;
}

// The items of a closed menu are not shown: none stays highlighted or hovered.
void closePopup(UiContext& game) {
  Ui& ui = game.ui;
  const ControlId was = ui.openPopup;
  ui.openPopup = kNoControl;
  if (was == kNoControl) return;
  for (const ControlId item : at(game, was).children) {
    if (at(game, item).kind != ControlKind::MenuItem) continue;
    at(game, item).highlighted = false;
    if (ui.hover == item) ui.hover = kNoControl;
  }
}

// Rows are at least 14 pixels, otherwise 1.6 times the text size. Example: size 12 gives 19; a
// list 100 high then shows (100 − 4) / 19 = 5 rows.
int listRowHeight(const Control& c) { return std::max(14, static_cast<int>(c.textSize * 1.6)); }
int listRowsShown(const Control& c) { return std::max(1, (c.h - 4) / listRowHeight(c)); }

void clampListScroll(Control& c) {
  const int n = static_cast<int>(c.items.size());
  // The last page is kept full. Example: 20 items with 5 shown let the scroll run from 0 to 15.
  c.scroll = std::clamp(c.scroll, 0, std::max(0, n - listRowsShown(c)));
}

void pressList(UiContext& game, Host& host, ControlId id, int y) {
  Control& c = at(game, id);
  const UiBox b = screenBox(game.ui, id);
  // The list's top 2 pixels are padding, so they are taken off before the row is found.
  const int row = (y - b.y - 2) / listRowHeight(c);
  if (row < 0 || row >= listRowsShown(c)) return;  // the padding below the last whole row
  const int item = c.scroll + row;
  if (item < 0 || item >= static_cast<int>(c.items.size())) return;
  const uint32_t now = host.ticks();
  // The same item of the same list pressed again within 400 ticks is a double press.
  const bool twice = game.ui.lastPressed == id && game.ui.lastPressItem == item &&
                     now - static_cast<uint32_t>(game.ui.lastPressTick) < 400;
  // A double press is a pair: the press after it starts a new one (a commit often
  // refills the list, and its row now holds something else).
  game.ui.lastPressed = twice ? kNoControl : id;
  game.ui.lastPressItem = item;
  game.ui.lastPressTick = static_cast<int>(now);
  // onChange fires only when the choice changes; a double press on the chosen item only commits.
  if (c.value != item) {
    c.value = item;
    fire(c.onChange, item);
  }
  // The control is fetched again, because onChange may have added controls and moved the table.
  if (twice) fire(at(game, id).onCommit);
}

void pressTextBox(UiContext& game, Host& host, ControlId id, int x, uint8_t modifiers) {
  setFocus(game.ui, host, id);
  Control& c = at(game, id);
  const UiBox b = screenBox(game.ui, id);
  // The press puts the caret under the pointer; with Shift held the anchor stays, so the selection
  // is extended.
  c.caret = caretAt(c.text, c.textSize, x - b.x - kTextBoxPadding);
  if (!(modifiers & kShiftHeld)) c.anchor = c.caret;
}

}  // namespace

// Returns whether the UI used the press, so the game can ignore it. Any press hides the current
// hint and records the held button.
bool uiMouseDown(UiContext& game, Host& host, int x, int y, int button, uint8_t modifiers) {
  Ui& ui = game.ui;
  ui.hint.buttons |= button;
  ui.hint.dismissed = true;
  ui.hint.text.clear();
  const ControlId hit = hitTest(ui, x, y);

  // An open popup takes the press: an item is picked, anywhere else closes it.
  if (ui.openPopup != kNoControl) {
    const ControlId popup = ui.openPopup;
    Control& p = at(game, popup);
    // A hit on the open drop-down outside its own box lies in its list. Example: a list starting
    // at y 200 and a press at y 245 give row (245 − 202) / 20 = 2.
    if (p.kind == ControlKind::DropDown && hit == popup && !screenBox(ui, popup).contains(x, y)) {
      const int item = (y - popupBox(ui, popup).y - 2) / kPopupRowHeight;
      if (itemDisabled(p, item)) return true;  // a greyed entry does nothing; the list stays
      closePopup(game);
      // The padding below the last row, or the item already chosen, closes the list without
      // onChange.
      if (item >= 0 && item < static_cast<int>(p.items.size()) && item != p.value) {
        p.value = item;
        fire(p.onChange, item);
      }
      return true;
    }
    if (hit != kNoControl && at(game, hit).kind == ControlKind::MenuItem) {
      if (!at(game, hit).enabled) return true;  // a disabled item does nothing; the menu stays
      closePopup(game);
      fire(at(game, hit).onClick);
      return true;
    }
    // A press elsewhere closes the popup and then works whatever it landed on, unless that is the
    // popup's own title.
    closePopup(game);
    if (hit == popup) return true;  // a second press on the title closes it
  }

  // A press anywhere but on the focused box takes the focus away.
  if (ui.focus != kNoControl && hit != ui.focus) setFocus(ui, host, kNoControl);
  // A miss is kept from the game only while a modal is open.
  if (hit == kNoControl) return modalOpen(ui);
  if (!at(game, hit).enabled) return true;
  // onPress fires for any button; c is fetched after it, because the callback may move the table.
  fire(at(game, hit).onPress, button);
  Control& c = at(game, hit);
  if (button != kLeftButton) {
    // Only the left button works controls; other presses on them go nowhere.
    return true;
  }
  // Capture sends later moves and the release to this control.
  ui.captured = hit;
  switch (c.kind) {
    case ControlKind::Slider:
    case ControlKind::ScrollBar: {
      const UiBox b = screenBox(ui, hit);
      if (c.kind == ControlKind::ScrollBar) {
        const int a = scrollArrowWidth(c);
        // A press on an arrow steps by smallChange once and captures nothing.
        if (x < b.x + a || x >= b.x + b.w - a) {
          const int v = std::clamp(c.value + (x < b.x + a ? -c.smallChange : c.smallChange), c.minValue, c.maxValue);
          ui.captured = kNoControl;
          if (v != c.value) {
            c.value = v;
            fire(c.onChange, v);
          }
          return true;
        }
      }
      // A control with onDrag handles the press itself in place of the default tracking.
      if (!c.onDrag) dragTo(game, hit, x);
      else fire(c.onDrag, x, y);
      break;
    }
    case ControlKind::DropDown:
    case ControlKind::Menu:
      openPopup(game, hit);
      // Drop-downs and menus are not captured: the popup then takes the next press.
      ui.captured = kNoControl;
      break;
    case ControlKind::ListBox: pressList(game, host, hit, y); break;
    case ControlKind::TextBox: pressTextBox(game, host, hit, x, modifiers); break;
    default: break;
  }
  return true;
}

bool uiMouseMove(UiContext& game, Host& host, int x, int y, int buttons) {
  Ui& ui = game.ui;
  HintState& h = ui.hint;
  h.x = x;
  h.y = y;
  h.inside = true;
  h.dismissed = false;
  // Every move restarts the hint's rest time and drops any hint shown.
  h.restSince = host.ticks();
  h.target = hintTargetAt(ui, x, y);
  h.text.clear();
  if (ui.captured != kNoControl) {
    if (buttons & kLeftButton) fire(at(game, ui.captured).onDrag, x, y);
    // onDrag may hide the panel, and setVisible then clears the capture, so it is checked again
    // before c is fetched.
    if (ui.captured == kNoControl) return true;
    Control& c = at(game, ui.captured);
    if ((buttons & kLeftButton) && !c.onDrag && (c.kind == ControlKind::Slider || c.kind == ControlKind::ScrollBar))
      dragTo(game, ui.captured, x);
    // Dragging in a text box moves only the caret; the anchor stays, so the text between is
    // selected.
    if ((buttons & kLeftButton) && c.kind == ControlKind::TextBox) {
      const UiBox b = screenBox(ui, ui.captured);
      c.caret = caretAt(c.text, c.textSize, x - b.x - kTextBoxPadding);
    }
    return true;
  }
  // An open menu follows the pointer along the menu bar.
  ControlId hit = hitTest(ui, x, y);
  // With a menu open, moving onto another menu title opens that menu in its place.
  if (ui.openPopup != kNoControl && hit != kNoControl && hit != ui.openPopup &&
      at(game, ui.openPopup).kind == ControlKind::Menu && at(game, hit).kind == ControlKind::Menu)
    openPopup(game, hit);
  if (hit != ui.hover) {
    if (ui.hover != kNoControl) at(game, ui.hover).highlighted = false;
    ui.hover = hit;
    if (hit != kNoControl) {
      Control& c = at(game, hit);
      // A disabled control can be hovered but is not highlighted and gets no onHover.
      if (c.enabled) {
        c.highlighted = true;
        fire(c.onHover);
      }
    }
  }
  return hit != kNoControl || modalOpen(ui) || ui.openPopup != kNoControl;
}

bool uiMouseUp(UiContext& game, Host& host, int x, int y, int button) {
  (void)host;
  Ui& ui = game.ui;
  ui.hint.buttons &= ~button;
  const ControlId was = ui.captured;
  if (was == kNoControl) return hitTest(ui, x, y) != kNoControl || modalOpen(ui);
  // Only the left button's press is captured; another button let go meanwhile ends nothing.
  if (button != kLeftButton) return true;
  ui.captured = kNoControl;
  // onRelease fires wherever the button is let go; c is fetched after it, because the callback may
  // move the table.
  fire(at(game, was).onRelease);
  Control& c = at(game, was);
  // A press counts when it is let go over the control that took it.
  const ControlId now = hitTest(ui, x, y);
  // Letting go off the pressed control, or over one disabled meanwhile, cancels the click.
  if (now != was || !c.enabled) return true;
  switch (c.kind) {
    case ControlKind::CheckBox:
      c.value = c.value ? 0 : 1;
      fire(c.onChange, c.value);
      // The control is fetched again, because onChange may have moved the table.
      fire(at(game, was).onClick);
      break;
    case ControlKind::Button:
    case ControlKind::Tile:
    case ControlKind::Picture:
    case ControlKind::Label:
      fire(c.onClick);
      break;
    default: break;
  }
  return true;
}

bool uiWheel(UiContext& game, int x, int y, int notches) {
  Ui& ui = game.ui;
  const ControlId hit = hitTest(ui, x, y);
  if (hit == kNoControl) return modalOpen(ui);
  Control& c = at(game, hit);
  if (c.kind == ControlKind::ListBox) {
    // A positive notch count scrolls a list up but raises a slider's value. Example: scroll 3 with
    // 2 notches becomes 1.
    c.scroll -= notches;
    clampListScroll(c);
  } else if (c.kind == ControlKind::TextView) {
    // A text view counts its lines by wrapping its caption to its inner width, and then clamps its
    // scroll to keep the last page full.
    const int lines = static_cast<int>(wrapLines(c.caption, c.textSize, c.w - 2 * kTextBoxPadding).size());
    c.scroll = std::clamp(c.scroll - notches, 0, std::max(0, lines - textViewRows(c)));
  } else if (c.kind == ControlKind::ScrollBar || c.kind == ControlKind::Slider) {
    const int v = std::clamp(c.value + notches * c.smallChange, c.minValue, c.maxValue);
    if (v != c.value) {
      c.value = v;
      fire(c.onChange, v);
    }
  }
  return true;
}

void uiPointerLeft(Ui& ui) {
  if (ui.hover != kNoControl) control(ui, ui.hover).highlighted = false;
  ui.hover = kNoControl;
  ui.hint.inside = false;
  ui.hint.text.clear();
}

bool uiEscape(UiContext& game, Host& host) {
  Ui& ui = game.ui;
  // Escape first closes an open popup, then leaves a focused box (running its onCancel), then
  // cancels the top modal. It returns false only when none of these applies, leaving the key to
  // the game.
  if (ui.openPopup != kNoControl) {
    closePopup(game);
    return true;
  }
  if (keyboardFocus(ui) != kNoControl) {
    const ControlId f = ui.focus;
    setFocus(ui, host, kNoControl);
    fire(at(game, f).onCancel);
    return true;
  }
  const ControlId m = topModal(ui);
  if (m != kNoControl) {
    if (at(game, m).onCancel) fire(at(game, m).onCancel);
    else setVisible(ui, m, false);
    return true;
  }
  return false;
}

bool uiKeyDown(UiContext& game, Host& host, std::string_view key, uint8_t modifiers) {
  Ui& ui = game.ui;
  if (key == "Escape") return uiEscape(game, host);
  // A focused box takes every key: Return commits, and any other key edits the text.
  if (keyboardFocus(ui) != kNoControl) {
    Control& c = at(game, ui.focus);
    if (key == "Return" || key == "Keypad Enter") {
      fire(c.onCommit);
      return true;
    }
    const std::string before = c.text;
    editText(c, host, key, modifiers);
    // onChange, with 0, fires only when the key really changed the text.
    if (at(game, ui.focus).text != before) fire(at(game, ui.focus).onChange, 0);
    return true;
  }
  // An open popup swallows all keys but Escape.
  if (ui.openPopup != kNoControl) return true;
  const ControlId m = topModal(ui);
  if (m != kNoControl) {
    if (key == "Return" || key == "Keypad Enter") {
      // Return presses the modal's first button (OK or Yes).
      for (const ControlId child : at(game, m).children)
        if (at(game, child).kind == ControlKind::Button && isShown(ui, child)) {
          fire(at(game, child).onClick);
          break;
        }
    }
    // A modal swallows every key, so none reaches the game beneath it.
    return true;
  }
  return false;
}

bool uiText(UiContext& game, std::string_view text) {
  Ui& ui = game.ui;
  // Text arriving with no box holding the keys is swallowed only while a modal is open.
  if (keyboardFocus(ui) == kNoControl) return modalOpen(ui);
  Control& c = at(game, ui.focus);
  const std::string before = c.text;
  insertText(c, text);
  if (c.text != before) fire(c.onChange, 0);
  return true;
}

// ---- hints ----

namespace {

// The deepest shown control at (x, y) within id, passive or not.
ControlId deepestAt(const Ui& ui, ControlId id, int x, int y) {
  // Unlike hitWithin, this ignores passive flags and the label and tile rules, so those controls
  // can still show hints.
  if (!isShown(ui, id)) return kNoControl;
  const Control& c = control(ui, id);
  for (auto it = c.children.rbegin(); it != c.children.rend(); ++it) {
    const ControlId hit = deepestAt(ui, *it, x, y);
    if (hit != kNoControl) return hit;
  }
  return screenBox(ui, id).contains(x, y) ? id : kNoControl;
}

// The control itself or its nearest parent with a hint (a tile's label finds the tile).
ControlId withHint(const Ui& ui, ControlId id) {
  for (ControlId k = id; k != kNoControl; k = control(ui, k).parent)
    if (!hintOf(ui, k).empty()) return k;
  return kNoControl;
}

}  // namespace

ControlId hintTargetAt(const Ui& ui, int x, int y) {
  if (ui.openPopup != kNoControl) {
    const Control& p = control(ui, ui.openPopup);
    if (p.kind == ControlKind::DropDown && popupBox(ui, ui.openPopup).contains(x, y)) return withHint(ui, ui.openPopup);
    if (p.kind == ControlKind::Menu)
      for (const ControlId item : p.children)
        if (isShown(ui, item) && screenBox(ui, item).contains(x, y)) return withHint(ui, item);
  }
  // Follows hitTest's order: open popup first, then zorder from the front, stopping at a shown
  // modal.
  for (auto it = ui.zorder.rbegin(); it != ui.zorder.rend(); ++it) {
    const ControlId hit = deepestAt(ui, *it, x, y);
    // Whatever lies under the pointer covers what is below it, hint or not.
    if (hit != kNoControl) return withHint(ui, hit);
    if (control(ui, *it).modal && isShown(ui, *it)) return kNoControl;
  }
  return kNoControl;
}

std::string hintOf(const Ui& ui, ControlId id) {
  if (id == kNoControl) return {};
  const Control& c = control(ui, id);
  // A hintText function, when set, takes priority over the fixed hint.
  return c.hintText ? c.hintText() : c.hint;
}

void updateHint(Ui& ui, uint32_t now) {
  HintState& h = ui.hint;
  const ControlId target = h.inside ? hintTargetAt(ui, h.x, h.y) : kNoControl;
  if (target != h.target) {
    // Something else came under a still pointer (a panel opened, the palette changed):
    // its hint waits for a rest of its own.
    h.target = target;
    h.restSince = now;
  }
  // A hint shows only after the pointer has rested kHintDelay on one target with no button held,
  // and not after a press has dismissed it.
  if (target == kNoControl || h.dismissed || h.buttons != 0 || now - h.restSince < kHintDelay) {
    h.text.clear();
    return;
  }
  h.text = hintOf(ui, target);
}

UiBox placeHint(int x, int y, int w, int h, int winW, int winH) {
  UiBox b{x + 10, y + kHintPointerH + 2, w, h};
  // Example: in an 800 × 600 window, a 100 × 20 hint for a pointer at (790, 590) has no room
  // below, so it goes to y 566; x 800 is then clamped to 700.
  if (b.y + h > winH) b.y = y - h - 4;  // no room below: above the pointer's point
  b.x = std::max(0, std::min(b.x, winW - w));
  b.y = std::max(0, b.y);
  return b;
}

UiBox hintBox(const Ui& ui, std::string_view text, int winW, int winH) {
  const Surface measure;
  const int w = measure.textWidth(text, kHintTextSize) + 2 * kHintPadding;
  // The width is the text's width plus padding on both sides; the height is the text's height plus
  // 8.
  const int h = measure.textHeight(kHintTextSize) + 8;
  return placeHint(ui.hint.x, ui.hint.y, w, h, winW, winH);
}

std::string selectedText(const Control& c) {
  // The text between caret and anchor, in either order; empty when they meet.
  const int a = std::min(c.caret, c.anchor), b = std::max(c.caret, c.anchor);
  return c.text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

}  // namespace fizz
