#include "editor/group.h"

#include "editor/editor_state.h"

namespace fizz {

bool isClear(EditorContext&, int) { return true; }
void wireToolPress(EditorContext&) {}
bool wireToolOnWirePoint(EditorContext&, int, int) { return false; }
bool wireToolOnOutput(EditorContext&, int, float, float) { return false; }
void wireToolOnHead(EditorContext&, int, float, float) {}
bool wireToolOnBody(EditorContext&, int) { return false; }
void wireToolMiss(EditorContext&) {}
bool overPort(EditorContext&, float, float) { return false; }
void startBand(EditorContext&, int, float, float) {}
void updateBand(EditorContext&, float, float) {}
void endRubberBand(EditorContext&) {}
void groupPress(EditorContext&, float, float, int, int) {}
void groupDragMove(EditorContext&, Host&, float, float, int, int) {}
void dropMultiSelection(EditorContext&) {}
void deleteGroup(EditorContext&) {}
void handleDuplicateKey(EditorContext&, Host&) {}
int copyObject(EditorContext&, int) { return -1; }
int copyWire(EditorContext&, int) { return -1; }
void remapLinks(EditorContext&, int) {}

}  // namespace fizz
