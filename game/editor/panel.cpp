/*
 * Builds, places, draws and handles the editor's panel of rows (check boxes, sliders and buttons)
 * beside the selected object, or the single Attach row beside a selected wire end. fillPanelRows
 * is the hub: it measures the row picture, clears every row, writes rows by object kind, sizes and
 * clamps the panel inside the drawing area, then writes the rows again and copies them onto
 * passive UI controls made by buildPanelControls. panelPress, panelMove, drawPanel and
 * handlePanelKeys each call fillPanelRows first, so every hit test and drawing uses the current
 * place. Press and drag actions run against a Snapshot of the object, and static layer 2 is
 * invalidated only when the snapshot changed.
 */
#include "editor/panel.h"

#include <algorithm>
#include <string_view>

#include "audio/sound_bank.h"
#include "base/config.h"
#include "base/text.h"
#include "editor/editor_state.h"
#include "editor/history.h"
#include "editor/mouse.h"
#include "editor/properties.h"
#include "level/redraw.h"
#include "render/sprites.h"
#include "ui/dialogs.h"
#include "ui/ui.h"

namespace fizz {

namespace {

// The row picture's size when it is missing (122 x 78: three 26-pixel bands).
constexpr int kDefaultRowWidth = 122;
constexpr int kDefaultRowHeight = 26;
// Slider fields span 0..300; for example a falling slider with power 90 shows its knob at (300 -
// 90) / 300 = 0.7.
constexpr int kSliderRange = 300;

// Placement limits: left within 20..(drawing width - 145), top within 55..(drawing height -
// 110 - panel height); the panel sits 175 left of its object.
constexpr int kLeftMin = 20, kRightMargin = 145, kTopMin = 55, kBottomMargin = 110, kOffsetLeft = 175;
// The border lies 6 pixels outside the rows; the panel is 12 higher than its rows.
constexpr int kBorder = 6;
// A check row's box sits this far in from the row's left, its label at 30.
constexpr int kCheckLeft = 5;

// Labels use the darker colour normally and the bluish one while their row is hovered.
constexpr Rgb kTextColour = rgb(30, 30, 30), kTextHover = rgb(60, 60, 120);
constexpr double kTextSize = 12;

// Each row stores one of these tags; the row picture band, the pointer shape, the slider fill and
// the check box all branch on it.
constexpr const char* kCheck = "check";
constexpr const char* kSlider = "slider";
constexpr const char* kButton = "button";

// ---- geometry ----

// The row picture's width and a third of its height (the defaults while it is missing).
void measureRows(EditorContext& game) {
  // The row picture stacks three equal bands (plain row, check row, slider fill), so a
  // 78-pixel-high picture gives rows 26 high; a picture under 3 pixels high would give zero-height
  // rows, so the defaults are used instead.
  PanelState& ps = game.editor.panel;
  const Surface& pic = game.render.sprites.panelRow[0];
  if (pic.empty() || pic.height() < 3) {
    ps.rowWidth = kDefaultRowWidth;
    ps.rowHeight = kDefaultRowHeight;
  } else {
    ps.rowWidth = pic.width();
    ps.rowHeight = pic.height() / 3;
  }
}

// Row k under the pointer, positional only (shown or not), without the hit's side effects.
bool rowHit(const EditorContext& game, int k) {
  const PanelState& ps = game.editor.panel;
  const double mx = game.loop.mousex, my = game.loop.mousey;
  // Once the pointer is over the panel, the sides get a 15-pixel margin instead of 5, so a drag
  // that strays a little past a row's side keeps hold of it; there is no vertical margin, so
  // adjacent rows never both match.
  const double m = isTrue(ps.overPanel) ? 15 : 5;
  const double top = ps.top + static_cast<double>(k) * ps.rowHeight;
  return mx >= ps.left - m && mx <= ps.left + ps.rowWidth + m && my >= top && my <= top + ps.rowHeight;
}

// The knob position p under the pointer: (pointer x - left) / row width within 0..1.
double knobAtPointer(const EditorContext& game) {
  const PanelState& ps = game.editor.panel;
  // A zero width would divide by zero. Example: left 100, width 122, pointer x 161 gives 0.5.
  if (ps.rowWidth <= 0) return 0;
  return std::clamp((game.loop.mousex - ps.left) / static_cast<double>(ps.rowWidth), 0.0, 1.0);
}

// ---- what each kind shows ----

enum class Field : uint8_t { None, Power, Param };

// A slider row: the field it sets and whether its knob moves right as the field falls
// (value (300 - field) / 300, field = round((1 - p) x 300)) or grows (value field / 300,
// field = round(p x 300)).
struct Slider {
  Field field = Field::None;
  bool falling = false;
};

// The logic box types that have rows.
enum class LogicRows : uint8_t { None, PushButton, Buffer, Timer, Counter };

// The first matching option wins, in the order PushButton, Buffer, Timer, Counter, so a box
// carrying several of them shows only one set of rows.
LogicRows logicRows(const Platform& p) {
  if (hasOption(p, Option::PushButton)) return LogicRows::PushButton;
  if (hasOption(p, Option::Buffer)) return LogicRows::Buffer;
  if (hasOption(p, Option::Timer)) return LogicRows::Timer;
  if (hasOption(p, Option::Counter)) return LogicRows::Counter;
  return LogicRows::None;
}

// Label rows exist only in MapEdit mode; writeObjectRows, sliderOf and pressRow each test this so
// they agree.
bool labelHasRows(const EditorContext& game) { return game.loop.mode == Mode::MapEdit; }

// Names the slider row of each kind by its row index. The indices must match where writeObjectRows
// puts its sliders, because dragRow relies on this alone to decide which field a drag sets; any
// other row yields Field::None and is ignored.
Slider sliderOf(const EditorContext& game, const Platform& p, int k) {
  switch (p.kind) {
    case Kind::Fan:
    case Kind::Attract:
    case Kind::Repel:
    case Kind::Trampoline:
    case Kind::Boost:
    case Kind::Sludge:
      if (k == 1) return {Field::Power, true};
      break;
    case Kind::Conveyor:
      if (k == 2) return {Field::Power, false};
      break;
    case Kind::Hydraulic:
      if (k == 2) return {Field::Power, true};
      if (k == 3) return {Field::Param, false};
      break;
    case Kind::CircleHydraulic:
      if (k == 3) return {Field::Power, true};
      break;
    case Kind::Label:
      if (k == 1 && labelHasRows(game)) return {Field::Power, false};
      break;
    case Kind::LogicBox:
      if (k == 0 && logicRows(p) == LogicRows::Buffer) return {Field::Param, false};
      break;
    default:
      break;
  }
  return {};
}

// The writable overload serves dragRow and the const one serves sliderValue; any field other than
// Param means power.
int32_t& fieldOf(Platform& p, Field f) { return f == Field::Param ? p.param : p.power; }
int32_t fieldOf(const Platform& p, Field f) { return f == Field::Param ? p.param : p.power; }

// Example: falling with power 90 gives 0.7; growing with param 330 gives 1.1, clamped to 1.
float sliderValue(const Platform& p, Slider s) {
  const double v = fieldOf(p, s.field);
  const double value = s.falling ? (kSliderRange - v) / kSliderRange : v / kSliderRange;
  return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

// drawPanel ticks the box only when the value is exactly 1.0f.
float checkValue(bool ticked) { return ticked ? 1.0f : 0.0f; }

// Only marks the row shown and sets its contents; the caller must clear shown beforehand
// (fillPanelRows does), and hovered is left alone.
void setRow(PanelState& ps, int k, const char* widget, std::string label, float value = 0) {
  PanelRow& r = ps.rows[k];
  r.shown = kTrue;
  r.widget = widget;
  r.label = std::move(label);
  r.value = value;
}

// The rows of the selected object sel, by its kind.
void writeObjectRows(EditorContext& game, int sel) {
  PanelState& ps = game.editor.panel;
  const Level& level = game.level;
  const Platform& p = level.platforms[sel];
  const SelectionState& s = game.selection;
  // Row 0 is the Inactive check for every kind that calls this; pressRow's hasInactive list names
  // the same kinds.
  const auto inactive = [&] { setRow(ps, 0, kCheck, " Inactive", checkValue(isTrue(p.inactive))); };
  // A slider row; while the pointer is over it its label shows the number `shown`.
  const auto slider = [&](int k, std::string label, int shown) {
    // rowHit uses the panel's current left and top, which is why fillPanelRows writes the rows
    // again after placing the panel.
    setRow(ps, k, kSlider, rowHit(game, k) ? std::to_string(shown) : std::move(label),
           sliderValue(p, sliderOf(game, p, k)));
  };
  // Button and InArea share the threshold button in row 0 and the Stay On check in row 1.
  const auto threshold = [&] {
    setRow(ps, 0, kButton, "Threshold");
    setRow(ps, 1, kCheck, "  Stay On", checkValue(hasOption(p, Option::StayOn)));
  };
  // The caption changes while an attach pick is pending so the row tells the user to click the
  // target.
  const auto attachTo = [&] { setRow(ps, 1, kButton, isTrue(s.attachMode) ? "Click Object" : "Attach To"); };

  switch (p.kind) {
    case Kind::Fan:
    case Kind::Attract:
    case Kind::Repel:
    case Kind::Trampoline:
      inactive();
      // The shown number runs the same way as the knob: power 100 shows 200 with the knob at
      // 0.667.
      slider(1, "   Power", kSliderRange - p.power);
      break;
    case Kind::Boost:
    case Kind::Sludge:
      inactive();
      slider(1, "   Speed", kSliderRange - p.power);
      break;
    case Kind::Push:
      inactive();
      break;
    case Kind::Conveyor:
      inactive();
      setRow(ps, 1, kCheck, "Clockwise", checkValue(hasOption(p, Option::Clockwise)));
      slider(2, "   Speed", kSliderRange - p.power);
      break;
    case Kind::Button:
      threshold();
      break;
    case Kind::InArea:
      threshold();
      setRow(ps, 2, kButton, hasOption(p, Option::Pulse) ? "    Pulse" : " Constant");
      break;
    case Kind::Hydraulic:
      inactive();
      attachTo();
      slider(2, "   Speed", kSliderRange - p.power);
      slider(3, "   Wait", kSliderRange - p.param);
      setRow(ps, 4, kButton, isTrue(s.syncMode) ? "   Sync To" : "    Sync");
      break;
    case Kind::CircleHydraulic:
      inactive();
      attachTo();
      // Ticked unless param is 1; pressRow flips param between 0 and 1.
      setRow(ps, 2, kCheck, " Clockwise", checkValue(p.param != 1));
      slider(3, "   Speed", kSliderRange - p.power);
      break;
    case Kind::Nail:
      // attachSub tells which nail pick is pending: 1 for Attach and 2 for Detach, as pressRow
      // sets them through startAttach.
      setRow(ps, 0, kButton, isTrue(s.attachMode) && s.attachSub == 1 ? "Click Object" : "Attach");
      setRow(ps, 1, kButton, isTrue(s.attachMode) && s.attachSub == 2 ? "Click Nail" : "Detach");
      break;
    case Kind::Label:
      if (!labelHasRows(game)) break;
      setRow(ps, 0, kButton, "Caption");
      // While hovered, the label shows the text size power / 300 x 60 + 6, a range of 6..66; power
      // 150 shows 36.
      setRow(ps, 1, kSlider,
             rowHit(game, 1) ? formatFloat(static_cast<float>(p.power / 300.0 * 60 + 6)) : "Size",
             sliderValue(p, sliderOf(game, p, 1)));
      setRow(ps, 2, kButton, "Colour");
      break;
    case Kind::LogicBox:
      switch (logicRows(p)) {
        case LogicRows::PushButton:
          setRow(ps, 0, kCheck, "  toggle", checkValue(hasOption(p, Option::Toggle)));
          break;
        case LogicRows::Buffer:
          // The Buffer slider grows with param and shows param itself.
          slider(0, "  resist", p.param);
          break;
        case LogicRows::Timer:
          setRow(ps, 0, kCheck, "require input", checkValue(hasOption(p, Option::Require)));
          setRow(ps, 1, kButton, "  time on");
          setRow(ps, 2, kButton, "  time off");
          break;
        case LogicRows::Counter:
          setRow(ps, 0, kButton, hasOption(p, Option::CountIn) ? " count in" : "  iterate");
          setRow(ps, 1, kButton, " threshold");
          setRow(ps, 2, kButton, "  time on");
          break;
        case LogicRows::None:
          break;
      }
      break;
    default:
      break;
  }
}

// The selected object, -1 when none is selected or its row is not in use.
int selectedObject(const EditorContext& game) {
  // Rejects indexes outside the platform table and rows not in use, so callers can index platforms
  // freely.
  const int sel = game.selection.selplatform;
  if (sel < 0 || sel >= kPlatformRows || !isTrue(game.level.platforms[sel].inuse)) return -1;
  return sel;
}

// The selected wire when no object is selected, -1 otherwise.
int selectedWireOnly(const EditorContext& game) {
  // A non-negative selplatform hides the wire even when selectedObject rejects that object, and
  // then neither is treated as selected.
  if (game.selection.selplatform >= 0) return -1;
  const int w = game.selection.selwire;
  if (w < 0 || w >= kWireRows || !isTrue(game.level.wires[w].inuse)) return -1;
  return w;
}

// What row k of the selected object does, for its hint (the same rows writeObjectRows
// fills, by kind).
std::string objectRowHint(const EditorContext& game, const Platform& p, int k) {
  // Row indices follow writeObjectRows kind by kind; Hydraulic's default case is its row 4, the
  // Sync button.
  constexpr const char* kInactive = "Inactive: it rests until a wire switches it on";
  const bool attachPick = isTrue(game.selection.attachMode);
  switch (p.kind) {
    case Kind::Fan:
      return k == 0 ? kInactive : "Power: drag right for a stronger wind";
    case Kind::Attract:
      return k == 0 ? kInactive : "Power: drag right for a stronger pull";
    case Kind::Repel:
      return k == 0 ? kInactive : "Power: drag right for a stronger push";
    case Kind::Trampoline:
      return k == 0 ? kInactive : "Power: drag right for a higher bounce";
    case Kind::Boost:
      return k == 0 ? kInactive : "Speed: drag right to speed the dots up more";
    case Kind::Sludge:
      return k == 0 ? kInactive : "Speed: drag right to slow the dots down more";
    case Kind::Push:
      return kInactive;
    case Kind::Conveyor:
      if (k == 0) return kInactive;
      return k == 1 ? "Clockwise: tick to turn the belt the other way" : "Speed: drag right for a faster belt";
    case Kind::Button:
    case Kind::InArea:
      if (k == 0)
        return p.kind == Kind::Button ? "Threshold: how many dot hits switch the button on; click to type it"
                                      : "Threshold: how many dots inside switch it on; click to type it";
      if (k == 1) return "Stay On: once switched on, it stays on until the level restarts";
      return hasOption(p, Option::Pulse) ? "Pulse: on when the count changes by the threshold; click for Constant"
                                         : "Constant: on while enough dots are inside; click for Pulse";
    case Kind::Hydraulic:
      switch (k) {
        case 0: return kInactive;
        case 1: return attachPick ? "Now click the object the piston should carry" : "Attach To: click, then click an object for the piston to carry";
        case 2: return "Speed: drag right for a faster piston";
        case 3: return "Wait: drag right for a longer rest at each end";
        default: return isTrue(game.selection.syncMode) ? "Now click the piston to keep in step with" : "Sync: click, then click another piston to move in step with it";
      }
    case Kind::CircleHydraulic:
      switch (k) {
        case 0: return kInactive;
        case 1: return attachPick ? "Now click the object the arm should carry" : "Attach To: click, then click an object for the arm to carry";
        case 2: return "Clockwise: tick to turn the arm the other way";
        default: return "Speed: drag right for a faster turn";
      }
    case Kind::Nail:
      if (k == 0) return attachPick && game.selection.attachSub == 1 ? "Now click the object to pin to this nail" : "Attach: click, then click an object to pin it to this nail";
      return attachPick && game.selection.attachSub == 2 ? "Now click the object to set free" : "Detach: click, then click an object to free it from this nail";
    case Kind::Label:
      if (k == 0) return "Caption: click to type the label's text";
      return k == 1 ? "Size: drag right for larger text" : "Colour: pick the colour of the text";
    case Kind::LogicBox:
      switch (logicRows(p)) {
        case LogicRows::PushButton: return "Toggle: each click switches it on or off, instead of on for a moment";
        case LogicRows::Buffer: return "Resist: drag right for a longer wait before the output follows the input";
        case LogicRows::Timer:
          if (k == 0) return "Require input: the timer runs only while its input is on";
          return k == 1 ? "Time on: how many frames it stays on; click to type it" : "Time off: how many frames it stays off; click to type it";
        case LogicRows::Counter:
          if (k == 0)
            return hasOption(p, Option::CountIn) ? "Count in: on when enough inputs are on at once; click to count pulses"
                                                 : "Iterate: counts input pulses one by one; click to count lit inputs";
          return k == 1 ? "Threshold: how many it counts before it switches on; click to type it"
                        : "Time on: how many frames its output stays on; click to type it";
        case LogicRows::None: break;
      }
      break;
    default:
      break;
  }
  return {};
}

// Keeps the passive controls "row0".."row9" over the rows' boxes, shown with their rows.
void updateRowControls(EditorContext& game) {
  PanelState& ps = game.editor.panel;
  for (int k = 0; k < kPanelRows; ++k) {
    const ControlId id = ps.rowControls[k];
    // Ids outside the UI's control list are skipped rather than indexed.
    if (id < 0 || id >= static_cast<int>(game.ui.controls.size())) continue;
    Control& c = control(game.ui, id);
    c.x = ps.left;
    c.y = ps.top + k * ps.rowHeight;
    c.w = ps.rowWidth;
    c.h = ps.rowHeight;
    c.visible = isTrue(ps.rows[k].shown);
    c.caption = ps.rows[k].label;
  }
}

// ---- actions ----

void openEntry(EditorContext& game, Host& host, int k, const char* tag, std::string text) {
  const PanelState& ps = game.editor.panel;
  // The numeric entry opens exactly over row k. The tag names the value being typed, and
  // selplatform names the object it belongs to.
  openNumericEntry(game, host, tag, game.selection.selplatform, ps.left, ps.top + k * ps.rowHeight,
                   ps.rowWidth, ps.rowHeight, std::move(text));
}

void toggleOption(Level& level, int row, Option o) {
  // Options are switched by adding or removing their token through the level, using the object's
  // row index.
  if (hasOption(level.platforms[row], o)) {
    removeOption(level, row, optionToken(o));
  } else {
    addOption(level, row, optionToken(o));
  }
}

void toggleInactive(Platform& p) { p.inactive = toFlag(!isTrue(p.inactive)); }

void startAttach(EditorContext& game, int sub) {
  // attachMode marks a pick as pending for the mouse code; sub is 0 for pistons and arms, 1 for a
  // nail's Attach and 2 for its Detach.
  game.selection.attachMode = kTrue;
  game.selection.attachSub = static_cast<int16_t>(sub);
}

// The label's colour from the chooser, if the row is still that label when it is chosen.
void chooseLabelColour(EditorContext& game, int sel) {
  const Rgb initial = game.level.platforms[sel].color;
  // The chooser calls back later, capturing game by reference and sel by value, so the callback
  // checks that the row still holds a Label in use before writing the colour. The change sits
  // between beginGesture and endGesture and invalidates static layer 2.
  openColourChooser(game, initial, [&game, sel](Rgb chosen) {
    Platform& p = game.level.platforms[sel];
    if (!isTrue(p.inuse) || p.kind != Kind::Label) return;
    beginGesture(game);
    p.color = chosen;
    invalidateStaticLayer(game, 2);
    endGesture(game);
  });
}

// The press action of row k of the selected object sel (checks invert, buttons start their
// command; sliders have only their drag action).
void pressRow(EditorContext& game, Host& host, int sel, int k) {
  Level& level = game.level;
  Platform& p = level.platforms[sel];
  // These kinds all put the Inactive check in row 0; a press there toggles the flag and returns
  // before the per-kind handling.
  const bool hasInactive =
      k == 0 && (p.kind == Kind::Fan || p.kind == Kind::Attract || p.kind == Kind::Repel ||
                 p.kind == Kind::Trampoline || p.kind == Kind::Boost || p.kind == Kind::Sludge ||
                 p.kind == Kind::Push || p.kind == Kind::Conveyor || p.kind == Kind::Hydraulic ||
                 p.kind == Kind::CircleHydraulic);
  if (hasInactive) {
    toggleInactive(p);
    return;
  }
  switch (p.kind) {
    case Kind::Conveyor:
      if (k == 1) toggleOption(level, sel, Option::Clockwise);
      break;
    case Kind::Button:
    case Kind::InArea:
      // The threshold is typed as text over the row, starting from the current power.
      if (k == 0) openEntry(game, host, k, "button_threshold", std::to_string(p.power));
      if (k == 1) toggleOption(level, sel, Option::StayOn);
      // Only InArea has the Pulse button in row 2; on a Button row 2 does nothing.
      if (k == 2 && p.kind == Kind::InArea) toggleOption(level, sel, Option::Pulse);
      break;
    case Kind::Hydraulic:
      if (k == 1) startAttach(game, 0);
      if (k == 4) game.selection.syncMode = kTrue;
      break;
    case Kind::CircleHydraulic:
      if (k == 1) startAttach(game, 0);
      if (k == 2) {
        // Switching direction sets param to 0 or 1 and negates state as well.
        p.param = p.param == 1 ? 0 : 1;
        p.state = -p.state;
      }
      break;
    case Kind::Nail:
      if (k == 0) startAttach(game, 1);
      if (k == 1) startAttach(game, 2);
      break;
    case Kind::Label:
      if (!labelHasRows(game)) break;
      if (k == 0) openEntry(game, host, k, "label_caption", level.strings[sel].text);
      if (k == 2) chooseLabelColour(game, sel);
      break;
    case Kind::LogicBox:
      switch (logicRows(p)) {
        case LogicRows::PushButton:
          if (k == 0) toggleOption(level, sel, Option::Toggle);
          break;
        case LogicRows::Timer:
          if (k == 0) toggleOption(level, sel, Option::Require);
          if (k == 1) openEntry(game, host, k, "logic_time", std::to_string(p.power));
          if (k == 2) openEntry(game, host, k, "logic_timeoff", std::to_string(p.param));
          break;
        case LogicRows::Counter:
          if (k == 0) toggleOption(level, sel, Option::CountIn);
          if (k == 1) openEntry(game, host, k, "logic_threshold", std::to_string(p.power));
          if (k == 2) openEntry(game, host, k, "logic_timeoff", std::to_string(p.param));
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// The drag action of row k at knob position p: a slider sets its field.
void dragRow(EditorContext& game, int sel, int k, double p) {
  Platform& row = game.level.platforms[sel];
  const Slider s = sliderOf(game, row, k);
  if (s.field == Field::None) return;
  // Example: a falling slider at p 0.25 sets round(0.75 x 300) = 225; a growing one sets 75.
  fieldOf(row, s.field) = roundToInt((s.falling ? 1 - p : p) * kSliderRange);
}

// What a panel action may change of the selected object.
struct Snapshot {
  Flag inactive;
  int32_t power, param, state;
  uint32_t opts;
  std::string options, text;
  // The defaulted equality compares every member, strings included.
  bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(const EditorContext& game, int sel) {
  const Platform& p = game.level.platforms[sel];
  return {p.inactive,
          p.power,
          p.param,
          p.state,
          p.opts,
          game.level.strings[sel].options,
          game.level.strings[sel].text};
}

// ---- drawing ----

// Plain shapes for a row whose picture is missing: the band's look without the artwork.
void drawPlainRow(Surface& s, int left, int top, int w, int h, const PanelRow& r, int fill) {
  // fill is the knob's x offset inside the row as drawPanel computes it; only sliders shade up to
  // it and draw the knob line there.
  const Rgb face = isTrue(r.hovered) ? rgb(235, 235, 250) : rgb(225, 225, 225);
  s.box(left, top, left + w - 1, top + h - 1, rgb(150, 150, 150), Pen{}, Fill{FillStyle::Solid, face});
  if (r.widget == kSlider) {
    s.fillBox(left + 1, top + 1, left + fill - 1, top + h - 2, rgb(190, 200, 225));
    s.line(left + fill, top + 1, left + fill, top + h - 2, rgb(60, 60, 120));
  }
}

void drawBorder(Surface& s, const Surface& b, int left, int top, int w, int h) {
  // The border picture needs at least 11 x 11 pixels: two 6 x 6 corners that share column and row
  // 5. A smaller picture draws nothing, and a missing one draws a plain grey box one pixel outside
  // the rows.
  if (b.width() < 11 || b.height() < 11) {
    if (b.empty()) s.box(left - 1, top - 1, left + w, top + h, rgb(120, 120, 120));
    return;
  }
  constexpr int c = kBorder, mid = 5;  // 6 x 6 corners; the middle line is column and row 5
  const int right = left + w, bottom = top + h;
  // The corners are copied from offsets 0 and 5, and the edges stretch the one-pixel column or row
  // 5 along the rows' width or height.
  s.copyFrom(left - c, top - c, c, c, b, 0, 0);
  s.copyFrom(right, top - c, c, c, b, mid, 0);
  s.copyFrom(left - c, bottom, c, c, b, 0, mid);
  s.copyFrom(right, bottom, c, c, b, mid, mid);
  s.stretchFrom(left, top - c, w, c, b, mid, 0, 1, c);
  s.stretchFrom(left, bottom, w, c, b, mid, mid, 1, c);
  s.stretchFrom(left - c, top, c, h, b, 0, mid, c, 1);
  s.stretchFrom(right, top, c, h, b, mid, mid, c, 1);
}

}  // namespace

// Reuses a control that already has the name, so calling this again does not add duplicates. The
// hint lambda captures game by reference, so game must outlive the controls.
void buildPanelControls(EditorContext& game) {
  PanelState& ps = game.editor.panel;
  for (int k = 0; k < kPanelRows; ++k) {
    const std::string name = "row" + std::to_string(k);
    ControlId id = findControl(game.ui, name);
    if (id == kNoControl) id = addControl(game.ui, kNoControl, ControlKind::Label, name, 0, 0, 0, 0);
    Control& c = control(game.ui, id);
    c.passive = true;
    c.visible = false;
    c.hintText = [&game, k] { return panelRowHint(game, k); };
    ps.rowControls[k] = id;
  }
}

void fillPanelRows(EditorContext& game) {
  PanelState& ps = game.editor.panel;
  measureRows(game);
  // Every row starts hidden on each call, so rows from a previous selection or kind never linger.
  for (PanelRow& r : ps.rows) r.shown = kFalse;
  const int sel = selectedObject(game);
  const int wire = selectedWireOnly(game);
  const LevelInfo& info = game.level.info;
  double left = 0, top = 0;
  // While Ctrl picks a logic box's type every row stays hidden.
  const bool rowsShown =
      sel >= 0 && !(isTrue(ps.typeShortcut) && game.level.platforms[sel].kind == Kind::LogicBox);
  if (rowsShown) writeObjectRows(game, sel);
  // selectedWireOnly returns a wire only when no object is selected, so this row never overwrites
  // an object's row 0.
  if (wire >= 0) setRow(ps, 0, kButton, "   Attach");
  int highest = -1;
  for (int k = 0; k < kPanelRows; ++k) {
    if (isTrue(ps.rows[k].shown)) {
      highest = k;
    } else {
      ps.rows[k].hovered = kFalse;
    }
  }
  // Hidden rows below the highest shown row still count. Example: rows 0..3 shown at height 26
  // give 12 + 104 = 116; with no rows shown the height is 12.
  ps.height = 2 * kBorder + ps.rowHeight * (highest + 1);
  if (sel >= 0) {
    const Platform& p = game.level.platforms[sel];
    // The panel sits 175 pixels left of the object, shifted by the view and the object's dx and
    // dy, and is vertically centred on the object's middle: y 200, h 40, viewy 0 and height 116
    // give a top of 162.
    left = p.x + info.viewx - kOffsetLeft + p.dx;
    top = p.y + info.viewy + p.h / 2 - ps.height / 2.0 + p.dy;
  } else if (wire >= 0) {
    const Wire& w = game.level.wires[wire];
    // An out-of-range selected end falls back to end 0.
    const int end =
        game.selection.selend >= 0 && game.selection.selend < kWirePointSlots ? game.selection.selend : 0;
    left = w.px[end] + info.viewx - kOffsetLeft;
    top = w.py[end] + info.viewy;
  }
  if (sel >= 0 || wire >= 0) {
    // The lower limits win in a window too small for both.
    int l = roundToInt(left), t = roundToInt(top);
    // Example: with drawwidth 800 left is at most 655; with drawwidth 150 the min gives 5, and the
    // max raises it to 20.
    l = std::max(kLeftMin, std::min(l, game.view.drawwidth - kRightMargin));
    t = std::max(kTopMin, std::min(t, game.view.drawheight - kBottomMargin - ps.height));
    ps.left = l;
    ps.top = t;
  }
  // The labels that show a number while the pointer is over their row follow the new place.
  if (rowsShown) writeObjectRows(game, sel);
  updateRowControls(game);
}

std::string panelRowHint(const EditorContext& game, int k) {
  // Only shown rows have hints; hidden or out-of-range rows return an empty string.
  if (k < 0 || k >= kPanelRows || !isTrue(game.editor.panel.rows[k].shown)) return {};
  const int sel = selectedObject(game);
  if (sel >= 0) return objectRowHint(game, game.level.platforms[sel], k);
  if (selectedWireOnly(game) >= 0)
    return isTrue(game.selection.wireMode) ? "Now click a port to tie this wire end to it"
                                           : "Attach: click, then click a port to tie this wire end to it";
  return {};
}

void hidePanelRows(EditorContext& game) {
  PanelState& ps = game.editor.panel;
  for (PanelRow& r : ps.rows) {
    r.shown = kFalse;
    r.hovered = kFalse;
  }
  updateRowControls(game);
}

// Besides testing the row, this marks the pointer as over the panel, which widens rowHit's margin,
// and stores the inverted knob position in sliderPos.
bool overPanelRow(EditorContext& game, int k) {
  if (!rowHit(game, k)) return false;
  PanelState& ps = game.editor.panel;
  ps.overPanel = kTrue;
  ps.sliderPos = static_cast<float>(1 - knobAtPointer(game));
  return true;
}

// Returns the lowest shown row under the pointer, or -1.
int shownRowUnderPointer(EditorContext& game) {
  for (int k = 0; k < kPanelRows; ++k) {
    if (isTrue(game.editor.panel.rows[k].shown) && overPanelRow(game, k)) return k;
  }
  return -1;
}

bool panelPress(EditorContext& game, Host& host, int button) {
  // The panel is filled first so the shown flags and positions used for hit tests are current.
  fillPanelRows(game);
  PanelState& ps = game.editor.panel;
  std::array<bool, kPanelRows> hit{};
  bool any = false;
  for (int k = 0; k < kPanelRows; ++k) {
    hit[k] = isTrue(ps.rows[k].shown) && overPanelRow(game, k);
    any = any || hit[k];
  }
  if (!any) return false;
  if (button == kLeftButton) {
    for (int k = 0; k < kPanelRows; ++k) {
      // One click sound is played for each row hit, and only for the left button.
      if (hit[k]) playSound(game, "mouse", 190, false, -1);
    }
  }
  const int sel = selectedObject(game);
  if (sel < 0) return true;  // a wire's "   Attach" row is the editor's own (MouseDown step 5)
  // Press actions run before drag actions, so a click on a slider also moves its knob to the
  // pointer at once.
  const Snapshot before = snapshot(game, sel);
  const double p = knobAtPointer(game);
  for (int k = 0; k < kPanelRows; ++k) {
    if (hit[k]) pressRow(game, host, sel, k);
  }
  for (int k = 0; k < kPanelRows; ++k) {
    if (hit[k]) dragRow(game, sel, k, p);
  }
  // Redraws only when the object is still in use and something the actions may change did change.
  if (isTrue(game.level.platforms[sel].inuse) && !(snapshot(game, sel) == before))
    invalidateStaticLayer(game, 2);
  // The rows are filled again so labels, ticks and knobs show the new values.
  fillPanelRows(game);
  return true;
}

bool panelMove(EditorContext& game, Host& host, int buttons) {
  fillPanelRows(game);
  PanelState& ps = game.editor.panel;
  // Cleared on every move; overPanelRow sets it again for any shown row under the pointer, and the
  // return value reports that.
  ps.overPanel = kFalse;
  std::array<bool, kPanelRows> hit{};
  for (int k = 0; k < kPanelRows; ++k) {
    PanelRow& r = ps.rows[k];
    hit[k] = isTrue(r.shown) && overPanelRow(game, k);
    if (!hit[k]) {
      r.hovered = kFalse;
      continue;
    }
    // The hover sound plays only when the pointer enters a row, not on every move inside it.
    if (!isTrue(r.hovered)) playSound(game, "mouse2", 190, true, -1);
    r.hovered = kTrue;
    // Sliders get an I-beam pointer; checks and buttons get a hand.
    setEditorPointer(game, host, r.widget == kSlider ? PointerShape::IBeam : PointerShape::Hand);
  }
  const int sel = selectedObject(game);
  // Dragging needs the left button held and an object selected; a wire's row has no slider.
  if ((buttons & kLeftButton) != 0 && sel >= 0) {
    const Snapshot before = snapshot(game, sel);
    const double p = knobAtPointer(game);
    for (int k = 0; k < kPanelRows; ++k) {
      if (hit[k]) dragRow(game, sel, k, p);
    }
    if (!(snapshot(game, sel) == before)) {
      invalidateStaticLayer(game, 2);
      fillPanelRows(game);
    }
  }
  return isTrue(ps.overPanel);
}

void drawPanel(EditorContext& game) {
  fillPanelRows(game);
  const PanelState& ps = game.editor.panel;
  int highest = -1;
  for (int k = 0; k < kPanelRows; ++k) {
    if (isTrue(ps.rows[k].shown)) highest = k;
  }
  // Nothing is drawn, not even the border, when no row is shown.
  if (highest < 0) return;
  Surface& s = game.render.window;
  const Sprites& sp = game.render.sprites;
  const int w = ps.rowWidth, h = ps.rowHeight;
  for (int k = 0; k < kPanelRows; ++k) {
    const PanelRow& r = ps.rows[k];
    if (!isTrue(r.shown)) continue;
    const bool hovered = isTrue(r.hovered);
    const int left = ps.left, top = ps.top + k * h;
    // The hover picture is used only when it exists; otherwise the normal picture serves both
    // states.
    const Surface& pic = hovered && !sp.panelRow[1].empty() ? sp.panelRow[1] : sp.panelRow[0];
    // Example: width 122 and value 0.5 give round(116 x 0.5 + 5) = 63 pixels of fill.
    const int fill = roundToInt((w - 6) * static_cast<double>(std::clamp(r.value, 0.0f, 1.0f)) + 5);
    if (pic.empty()) {
      drawPlainRow(s, left, top, w, h, r, fill);
    } else {
      // Check rows take the second band and the others the first. Sliders then overlay the third
      // band up to fill, plus one pixel from the picture's last column at fill as the knob edge.
      s.copyFrom(left, top, w, h, pic, 0, r.widget == kCheck ? h : 0);
      if (r.widget == kSlider) {
        s.copyFrom(left, top, fill, h, pic, 0, 2 * h);
        s.copyFrom(left + fill, top, 1, h, pic, pic.width() - 1, 2 * h);
      }
    }
    // The game's one check box picture, over the box the row picture leaves for it.
    if (r.widget == kCheck)
      drawCheckPicture(game.ui, s, left + kCheckLeft, top + (h - kCheckBoxSize) / 2, r.value == 1.0f);
    // Labels are drawn lower-cased, 30 pixels in and 5 down from the row's corner.
    s.drawText(left + 30, top + 5, toLower(r.label), hovered ? kTextHover : kTextColour, kTextSize);
  }
  // The border encloses rows 0 through the highest shown row, including any hidden rows between
  // them.
  drawBorder(s, sp.panelBorder, ps.left, ps.top, w, h * (highest + 1));
}

void handlePanelKeys(EditorContext& game, Host& host) {
  PanelState& ps = game.editor.panel;
  SelectionState& s = game.selection;
  const int sel = selectedObject(game);
  // While Ctrl is held on a selected logic box in MapEdit, fillPanelRows hides every row.
  ps.typeShortcut = toFlag(game.loop.mode == Mode::MapEdit && sel >= 0 &&
                           game.level.platforms[sel].kind == Kind::LogicBox && host.keyDown(Key::Ctrl));
  const bool shift = host.keyDown(Key::Shift);
  int digit = 0;  // the lowest of 1..6 held with Shift
  // The loop stops at the first digit found, so Shift with both 2 and 5 held picks 2.
  for (int d = 1; d <= 6 && shift && digit == 0; ++d) {
    if (host.keyDown(static_cast<Key>(static_cast<int>(Key::D0) + d))) digit = d;
  }
  // In developer multiselect only Shift+1 acts: it sets wireMode if any in-use wire up to
  // min(highestwire, kWireScanLast) has a non-zero point flag.
  if (isTrue(game.editor.developer) && isTrue(s.multiselect)) {
    if (!shift || !host.keyDown(Key::D1)) return;
    const int last = std::min<int>(game.level.highestwire, kWireScanLast);
    for (int w = 0; w <= last; ++w) {
      const Wire& wire = game.level.wires[w];
      if (!isTrue(wire.inuse)) continue;
      if (std::any_of(wire.ptflag.begin(), wire.ptflag.end(), [](int16_t f) { return f != 0; })) {
        s.wireMode = kTrue;
        break;
      }
    }
    return;
  }
  if (digit == 0) {
    // The repeat counter counts down only on calls with no digit held, so a held key fires once,
    // and ten calls without a digit must pass before the next press.
    if (game.loop.panelkeyrepeat > 0) game.loop.panelkeyrepeat -= 1;
    return;
  }
  if (game.loop.panelkeyrepeat > 0) return;
  if (sel < 0 && selectedWireOnly(game) < 0) return;
  fillPanelRows(game);
  const int k = digit;  // Shift+1 presses row 1 (row 0 is the switch the mouse reaches easily)
  if (!isTrue(ps.rows[k].shown)) return;
  // The press lands at the centre of row k: left 100, top 50, width 122 and height 26 with Shift+2
  // give (161, 115).
  const int x = ps.left + ps.rowWidth / 2, y = ps.top + k * ps.rowHeight + ps.rowHeight / 2;
  game.loop.panelkeyrepeat = 10;
  // When set, the keyPress hook replaces the synthetic left-button down and up pair sent to the
  // editor's mouse handlers.
  if (ps.keyPress) {
    ps.keyPress(game, host, x, y);
  } else {
    editorMouseDown(game, host, kLeftButton, kPanelKeyPress, x, y);
    editorMouseUp(game, host, kLeftButton, kPanelKeyPress, x, y);
  }
}

}  // namespace fizz
