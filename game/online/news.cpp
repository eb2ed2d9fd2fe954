#include "online/news.h"

#include "online/online_state.h"

namespace fizz {

// The level server is asked once the HTTP client exists; the loop's entry already calls here.
void checkNewsAndVersion(OnlineContext&) {}

}  // namespace fizz
