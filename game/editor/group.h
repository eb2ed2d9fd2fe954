// Tools on more than one row: the wire tool that ties a wire end to a port or another wire
// end, the rubber band that gathers objects and wire ends into a group, the group's delete,
// drag (developer setting) and duplication with Ctrl+C.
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
  std::vector<bool> marked;      // set by remapAfterPaste
  std::vector<int> copiedWire;   // old Wire row -> copy, -1
};

// "Clear": the object (or 5000 + w for wire w) touches no no-build zone; in "mapedit"
// everything is clear.
bool isClear(EditorContext& game, int target);

// The wire tool's steps inside the editor's press. Each returns true when it ended the press.
void wireToolPress(EditorContext& game);                                      // W1
bool wireToolOnWirePoint(EditorContext& game, int w, int k);                  // W2
bool wireToolOnOutput(EditorContext& game, int c, float mx, float my);        // W3
void wireToolOnHead(EditorContext& game, int c, float mx, float my);          // W4
bool wireToolOnBody(EditorContext& game, int c);                              // W5
void wireToolMiss(EditorContext& game);                                       // W6
// The port pointer of the wire tool: true when the crosshair belongs under (mx, my).
bool overPort(EditorContext& game, float mx, float my);

// The rubber band: started by a press with Shift (mode 1) or Alt (mode 2), moved with the
// mouse, ended by the release.
void startBand(EditorContext& game, int mode, float mx, float my);
void updateBand(EditorContext& game, float mx, float my);
void endRubberBand(EditorContext& game);

// Developer setting: a left press while a group exists, and the mouse moving with it.
void groupPress(EditorContext& game, float mx, float my, int x, int y);
void groupDragMove(EditorContext& game, Host& host, float mx, float my, int x, int y);
void dropMultiSelection(EditorContext& game);
// Delete with a group: every member row and every wire with a flagged end goes.
void deleteGroup(EditorContext& game);

// Ctrl+C, polled every frame in "mapedit".
void handleDuplicateKey(EditorContext& game, Host& host);
int copyObject(EditorContext& game, int r);
int copyWire(EditorContext& game, int w);
void remapLinks(EditorContext& game, int c);

}  // namespace fizz
