// Fills a fizzserver storage with levels for the load runs: fill_levels (--data DIR |
// --database URL) COUNT. Every level is a small real map; about a third get fun and
// difficulty votes from a few addresses, so the listings have ratings to sort.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_line.h"

using namespace fizz::server;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: fill_levels (--data DIR | --database URL) COUNT\n");
    return 2;
  }
  const int count = std::atoi(args[2].c_str());
  std::string error;
  const auto line = parseCommandLine({args[0], args[1]}, error);
  if (!line || count <= 0) {
    std::fprintf(stderr, "fill_levels: %s\n", error.empty() ? "bad count" : error.c_str());
    return 2;
  }
  const std::string level =
      "$&!#info$&!name#Bench$&!author#Bench$&!difficulty#3$&!maxb#40$&!#plat"
      "$&!0:-1:0:0:10:100:0:0:0:0:0:spout:10:0:0:30:30:False::False::0:False:"
      "$&!1:-1:-220:460:30:10:280:360:0:0:0:button:90:280:360:0:0:False::False::0:False:"
      "$&!2:-1:320:410:10:100:270:400:0:0:12:logicbox:10:270:400:30:0:False:*goal*^False:False::0:False:"
      "$&!#wire$&!0:False:1:##WIRE##0,0,290,400,2,##WIRE##0,1,350,400,1,\r\n";
  try {
    auto storage = openStorage(*line);
    for (int i = 1; i <= count; ++i) {
      const std::string name = std::string("Bench Level ") + std::to_string(i);
      const AddResult r = storage->add({name, "Bench Author", (i % 10) + 1, "2026-12-14", level});
      if (r.outcome != AddOutcome::Added) {
        std::fprintf(stderr, "fill_levels: %s not added\n", name.c_str());
        return 1;
      }
      if (i % 3 == 0)
        for (int voter = 0; voter < 1 + i % 4; ++voter)
          storage->vote(r.id, std::string("10.0.0.") + std::to_string(voter), 1 + (i + voter) % 5, 1 + (i * voter) % 3);
    }
  } catch (const StorageError& e) {
    std::fprintf(stderr, "fill_levels: %s\n", e.what());
    return 1;
  }
  return 0;
}
