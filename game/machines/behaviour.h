// Per-frame behaviour of the placed objects.
//
// updateBehaviour turns what the dot simulation counted during the previous frame into
// switch states (buttons and in-areas), keeps the ambient machine sounds running (fans,
// magnets, conveyors), notices switched-state changes so the static layer is refreshed,
// and hands logic boxes to the logic evaluator and pistons, arms and nails to the motion
// code. The frame loop calls it for every in-use row in draw order.
#pragma once

namespace fizz {
struct MachineContext;

void updateBehaviour(MachineContext& game, int i);

}  // namespace fizz
