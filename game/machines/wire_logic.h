// Logic boxes and wire signals.
//
// Two fixed passes per frame change switched states: the behaviour pass evaluates logic
// boxes in draw order (updateLogicBox, from updateBehaviour), then the wire pass moves
// signals along every wire in row order (updateWire). A signal therefore takes one frame
// from a button to a machine, and one more per logic box in between.
//
// Inputs reach a logic box as option tokens: the wire pass appends "*^True" or "*^False"
// per input wire per frame, and the box's next evaluation reads and removes them.
// A wire's signal is 96 when freshly driven and decays each frame (96, 69, 49, 34, 22, 14,
// 8, 3, 0); chained wires carry it one step weaker per joint.
#pragma once

#include <cstdint>
#include <string_view>

namespace fizz {
enum class Kind : uint8_t;
struct MachineContext;
class Host;

enum class PortKind { None, Input, Output };

// The role of row i's regular port; any i of 5000 or more (a second port) is an output.
PortKind portKind(const MachineContext& game, int i);
// The role of the regular port of an object of this kind (a logic box's: whether it is a
// push-button box).
PortKind regularPortKind(Kind kind, bool pushButton);

// One frame of logic box i.
void updateLogicBox(MachineContext& game, int i);
// One frame of wire w's signal.
void updateWire(MachineContext& game, int w);
// Whether an end of wire w is tied to something that moves with the mouse or a carrier
// (the selected object, a group member, a carried object, the selected wire or a group's
// wire end): the wire moves with it, now, whatever the last wire pass saw.
bool wireTiedToMover(const MachineContext& game, int w);

// The mouse pressed / let go of push-button box i (routed here by the editor's mouse).
void pressPushButton(MachineContext& game, int i);
void releasePushButtonMouse(MachineContext& game);
// The frame loop's countdown after a release ran out: the box may be pressed again.
void releasePushButton(MachineContext& game);

// Ctrl with 1..9 in the map editor gives the selected logic box exactly one type token.
void handleLogicBoxKeys(MachineContext& game, Host& host);

// The type token of each Ctrl+digit, 1..9 ("" = an inverter).
constexpr std::string_view kLogicTypeKeys[9] = {"",       "*and",   "*or",        "*xr",  "*counter",
                                                "*timer", "*buffer", "*pushbutton", "*goal"};

}  // namespace fizz
