#include "online/news.h"

#include "game.h"

namespace fizz {

// The level server is asked once the HTTP client exists; the loop's entry already calls here.
void checkNewsAndVersion(Game&) {}

}  // namespace fizz
