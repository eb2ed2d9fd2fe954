#include "render/static_layer.h"

#include "game.h"

namespace fizz {

// Frame composition fills this in; the callers are in place.
void InvalidateStaticLayer(Game&, int) {}

}  // namespace fizz
