// Pistons, arms and nails: the objects that move other objects.
//
// A piston ("hydraulic") pushes its head out along (dx, dy) and back, resting at both
// ends; an arm ("circlehydraulic") turns its end round its anchor; each can carry one
// object (attachedto) on its head. A nail holds a set of rows (its `text`, ",row," pieces)
// and passes every movement of its own on to them. Carried objects and nail members are
// `hasattached`: drawn with the moving layer and swept as moving by the collision.
#pragma once

#include <string>
#include <vector>

namespace fizz {
struct MachineContext;

// The per-frame motion of a piston, arm or nail.
void updateMotion(MachineContext& game, int i);
// Moves row j, and the wire points tied to it, by (ddx, ddy).
void nailMove(MachineContext& game, int j, double ddx, double ddy);
// Fixes attachedto and a nail's member list of the freshly pasted row i. newIndex maps old
// rows to their copies (-1 = not copied); marked[old] is set for every target kept.
void remapAfterPaste(MachineContext& game, int i, const std::vector<int>& newIndex, std::vector<bool>& marked);

// The rows in a nail's member list (",row," pieces), in order.
std::vector<int> nailMembers(const std::string& text);
// The ",row," piece that names row t in a nail's member list.
std::string memberPiece(int t);

// The binding commands of the settings panels: S is the object whose panel started the
// command, T the object clicked next.
void attachTo(MachineContext& game, int s, int t);  // a piston or arm carries T (or T's nail)
void nailTo(MachineContext& game, int s, int t);    // the nail holds T
void unnailFrom(MachineContext& game, int s, int t);
void syncTo(MachineContext& game, int s, int t);    // the piston takes T's phase and timing

}  // namespace fizz
