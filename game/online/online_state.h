// The online catalogue's state (`online`): the catalogue identity of a downloaded level;
// and OnlineContext, the game as the online subsystem sees it.
#pragma once

#include <string>

#include "ui/ui.h"

namespace fizz {

struct OnlineState {
  std::string levelid;             // catalogue identity of a downloaded level, "" = none
};

struct OnlineContext : virtual UiContext {
  OnlineState online;
};

}  // namespace fizz
