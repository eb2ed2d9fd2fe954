// Tools on more than one row: the wire tool that ties a wire end to a port or another wire
// end, the rubber band that gathers objects and wire ends into a group, the group's delete,
// drag (developer setting) and duplication with Ctrl+C.
//
// A group is the Platforms with `selected` set and the wire ends (points 0 and 1 only) with
// `ptflag` set, while `multiselect` is on; its box (selection.groupbox) is the members'
// extent grown by 20 and snapped to the grid. The band, the group press and drag and the
// wire tool's steps W1..W6 are called by the mouse handlers (mouse.h) at fixed points;
// Ctrl+C is polled by the frame loop once per frame.
//
// The wire tool writes link codes into an end's `ptlink` (base/config.h): p, 5000 + p,
// 15000 + w for end 0 of wire w, 20000 + w for end 1, -1 free. Only ends 0 and 1 are
// ports: the points beyond them are a wire's drawing anchors and never take or give a tie.
// With the developer setting and a group, the tool's bulk form ties (or frees) every
// flagged end at once.
#pragma once

#include <cstdint>
#include <vector>

#include "base/numeric.h"

namespace fizz {
struct EditorContext;
class Host;

struct GroupState {
  Flag groupDrag = kFalse;       // the group follows the mouse (developer setting)
  float lastX = 0, lastY = 0;    // the mouse's window position at the last group step
  float grabX = 0, grabY = 0;    // the box's top-left corner minus the mouse's level point
  int16_t dupLock = 0;           // frames before Ctrl+C may duplicate again
  std::vector<int> copiedObject; // old Platform row -> copy, -1 = not copied
  std::vector<bool> marked;      // set by remapAfterPaste for every old row a copy binds
  std::vector<int> copiedWire;   // old Wire row -> copy, -1
};

// "Clear": the object (or 5000 + w for wire w) touches no no-build zone; in "mapedit"
// everything is clear.
bool isClear(EditorContext& game, int target);

// The wire tool's steps inside the editor's press. Each returns true when it ended the press.
void wireToolPress(EditorContext& game);                                      // W1
// W2: point k of wire w lies under the mouse. Only ends 0 and 1 can be tied to: for an
// anchor point (k >= 2) nothing happens and false is returned, so the press goes on as if
// no point had been hit.
bool wireToolOnWirePoint(EditorContext& game, int w, int k);
bool wireToolOnOutput(EditorContext& game, int c, float mx, float my);        // W3
void wireToolOnHead(EditorContext& game, int c, float mx, float my);          // W4
// W5: the mouse is on the body of c (the caller's pointInPlatform test).
bool wireToolOnBody(EditorContext& game, int c);
void wireToolMiss(EditorContext& game);                                       // W6
// The port pointer of the wire tool: true when the crosshair belongs under (mx, my).
bool overPort(EditorContext& game, float mx, float my);

// The rubber band: started by a press with Shift (mode 1) or Alt (mode 2), moved with the
// mouse, ended by the release.
void startBand(EditorContext& game, int mode, float mx, float my);
void updateBand(EditorContext& game, float mx, float my);
void endRubberBand(EditorContext& game);

// Developer setting: a left press while a group exists (level point mx, my; window point
// x, y), and the mouse moving with it.
void groupPress(EditorContext& game, float mx, float my, int x, int y);
void groupDragMove(EditorContext& game, Host& host, float mx, float my, int x, int y);
// The group ends: flags cleared; in "gameedit" members left on a no-build zone are removed
// and refunded.
void dropMultiSelection(EditorContext& game);
// Delete with a group: every member row and every wire with a flagged end goes, refunded in
// "gameedit".
void deleteGroup(EditorContext& game);

// Ctrl+C, polled every frame in "mapedit": holding the keys duplicates once, and another
// duplication needs them released for 30 frames.
void handleDuplicateKey(EditorContext& game, Host& host);
// One duplication of the selected object, else the selected wire, else the group: the
// copies lie 10 up and left, ties and bindings among the copied rows kept, ties to rows
// left behind dropped. Refused with "nobuild" when the tables lack room for every copy.
void duplicateSelection(EditorContext& game);
// Copy of row r (or wire w) 10 up and left, once per duplication; -1 when not in use.
int copyObject(EditorContext& game, int r);
int copyWire(EditorContext& game, int w);
// The ends of copied wire c: kept tied only to copies made in this duplication.
void remapLinks(EditorContext& game, int c);

}  // namespace fizz
