#include "render/draw_order.h"

#include "game.h"

namespace fizz {

// The list and the floor line come with object drawing; every caller already calls here.
void BuildDrawOrder(Game&) {}

}  // namespace fizz
