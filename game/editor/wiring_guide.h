// What the editor tells an author about wiring, in words on the status line and in marks on
// the canvas, while a wire is selected, the wire tool is on or the palette's wire is armed:
//
//  - every port an end may be tied to shows its marker (render/wire_drawing.h), orange for
//    an output, yellow for an input;
//  - every tied end gets a solid dot on the port it is tied to, every loose end a hollow
//    ring, so an author sees at a glance which ends still need a tie;
//  - the port under the pointer is named ("conveyor 5: input");
//  - a selected wire says what it joins ("wire 3: push-button 2 output -> conveyor 5 input")
//    or which end is still loose;
//  - while a pick tool waits for its click (the wire tool, a binding command of a piston,
//    arm or nail, the piston's sync), one line says what the click will do and what the
//    colours mean.
//
// All of it is drawn on the window in the frame's overlay pass, never into the static
// layer, and none of it writes a table: the simulation, the map file and the traces are the
// same with or without it.
#pragma once

#include <string>

namespace fizz {
struct EditorContext;

// The wiring marks and words are shown: the wire tool is on, or, in an edit mode, a wire is
// selected or the palette's wire is armed.
bool wiringShown(const EditorContext& game);

// "push-button 2", "conveyor 5", "and box 7": what an author calls row i, and its row.
std::string objectLabel(const EditorContext& game, int i);
// What a wire end tied with link code `link` reaches: "conveyor 5 input", "and box 7
// output", "hydraulic 4 second input", "wire 6 end 0"; "" for a free end.
std::string linkLabel(const EditorContext& game, int link);
// What wire w joins, as the status line says it.
std::string wireJoinText(const EditorContext& game, int w);

// The link code of the port (or another wire's end) that a press at level point (mx, my)
// would tie the edited end to, tested in the order the wire tool's press tests them; -1 when
// there is none.
int portUnderPointer(EditorContext& game, float mx, float my);

// The status line's words about wiring and the pick tools at this moment, "" when it has
// nothing to say about them (the line then shows the selection).
std::string wiringStatusText(EditorContext& game);

// The tied and loose ends of every wire, on the window (a per-frame overlay).
void drawWireEnds(EditorContext& game);

}  // namespace fizz
