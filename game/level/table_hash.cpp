/*
 * Folds the level's simulated state into one 64-bit FNV-1a hash: every dot slot up to maxdots,
 * then each in-use platform and wire row together with its index, then the lost-dot count and the
 * frame count. Each field goes in as its raw in-memory bytes, so two runs hash alike only when
 * those bytes match exactly.
 */
#include "level/table_hash.h"

#include <cstring>
#include <string>

#include "level/level_context.h"

namespace fizz {

namespace {

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  // FNV-1a order: each byte is xored in before the multiply.
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t k = 0; k < n; ++k) {
      h ^= b[k];
      h *= 1099511628211ull;
    }
  }
  template <typename T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
  // The length goes in first so that "ab","c" and "a","bc" hash differently.
  void add(const std::string& s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
};

}  // namespace

uint64_t hashTables(const LevelContext& game) {
  Fnv f;
  const Level& level = game.level;
  f.add(level.info.maxdots);
  // Dead slots are hashed too, so leftover fields in a dead dot still change the hash.
  for (int i = 0; i < level.info.maxdots; ++i) {
    const Dot& d = level.dots[i];
    f.add(d.alive); f.add(d.x); f.add(d.y); f.add(d.vx); f.add(d.vy); f.add(d.lastx); f.add(d.lasty);
    f.add(d.fresh); f.add(d.contactframe); f.add(d.contactplat); f.add(d.pop); f.add(d.size);
    f.add(d.color); f.add(d.gravity); f.add(d.bounce); f.add(d.drag); f.add(d.friction); f.add(d.age);
  }
  for (int i = 0; i < kPlatformRows; ++i) {
    const Platform& p = level.platforms[i];
    if (!p.inuse) continue;
    // The row index goes in so the same object in another slot gives another hash.
    f.add(i); f.add(p.x); f.add(p.y); f.add(p.lastx); f.add(p.lasty); f.add(p.w); f.add(p.h);
    f.add(p.kind); f.add(p.dx); f.add(p.dy); f.add(p.power); f.add(p.count); f.add(p.param);
    f.add(p.attachedto); f.add(p.state); f.add(p.px); f.add(p.py); f.add(p.on); f.add(p.latch);
    f.add(level.strings[i].options); f.add(p.inactive); f.add(p.hasattached); f.add(level.strings[i].text);
  }
  for (int w = 0; w < kWireRows; ++w) {
    const Wire& wire = level.wires[w];
    if (!wire.inuse) continue;
    f.add(w); f.add(wire.signal); f.add(wire.pulse); f.add(wire.lastpoint);
    for (int j = 0; j < kWirePoints; ++j) {
      f.add(wire.px[j]); f.add(wire.py[j]); f.add(wire.ptlink[j]);
    }
    for (int16_t s : wire.portstate) f.add(s);
  }
  f.add(game.loop.lostdots);
  f.add(game.loop.framecount);
  return f.h;
}

}  // namespace fizz
