// The collision pass at level scale (scenes in collision_scenes.h: "rain", "pile", "dense"
// at 150, 1000 and 4000 dots):
//   BM_CollisionFrame    one frame of ours: every dot stepped, with its sub-steps, each
//                        followed by the collision pass;
//   BM_Box2DStep         the peer: Box2D 2.4 holding the same bodies (dots as dynamic circles
//                        that ignore each other, category 2 / mask 1, over the same static
//                        boxes), one Step(1/66, 8, 3) per frame plus the same respawn at the
//                        spouts, with and without its continuous collision (ccd); a check
//                        before timing compares both worlds body by body;
//   BM_BareIntegrate     the floor: drag, gravity, the speed cap and the move over the same
//                        dot table, nothing else;
//   BM_CollisionFrame with grid=0: "pile" with the grid forced invalid (every object tested).
// Ratios come from one run, interleaved and repeated, single-threaded:
//   fizz_bench --benchmark_filter='BM_(Collision|Box2D|Bare)' --benchmark_repetitions=9
//     --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// and are taken between medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "collision_scenes.h"
#include "shell/frame_loop.h"
#include "shell/fake_host.h"
#include "sim/kind_classes.h"

#if FIZZ_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

using fizz::Game;

constexpr int kWarmupFrames = 100;
constexpr double kFramesPerSecond = 66;

struct SceneEntry {
  const char* name;
  std::unique_ptr<Game> (*build)(int dots);
};
constexpr SceneEntry kScenes[] = {
    {"rain", fizz::scenes::rain},
    {"pile", fizz::scenes::pile},
    {"dense", fizz::scenes::dense},
};

fizz::FakeHost headlessHost() {
  fizz::FakeHost host;
  host.width = fizz::scenes::kCollisionWidth;
  host.height = fizz::scenes::kCollisionHeight;
  return host;
}

void BM_CollisionFrame(benchmark::State& state) {
  const SceneEntry& scene = kScenes[state.range(0)];
  const int dots = static_cast<int>(state.range(1));
  const bool grid = state.range(2) != 0;
  auto game = scene.build(dots);
  if (!grid) game->sim.gridvalid = fizz::kFalse;
  fizz::FakeHost host = headlessHost();
  for (int k = 0; k < kWarmupFrames; ++k) fizz::runFrame(*game, host, false);
  const uint64_t before = game->sim.substeps;
  for (auto _ : state) {
    fizz::runFrame(*game, host, false);
    benchmark::DoNotOptimize(game->level.dots[0].y);
  }
  const double substeps = static_cast<double>(game->sim.substeps - before);
  state.SetLabel(scene.name);
  state.counters["ns_per_substep"] =
      benchmark::Counter(substeps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["substeps_per_dot"] = substeps / (static_cast<double>(state.iterations()) * dots);
}
BENCHMARK(BM_CollisionFrame)
    ->ArgNames({"scene", "dots", "grid"})
    ->ArgsProduct({{0, 1, 2}, {150, 1000, 4000}, {1}})
    ->Args({1, 4000, 0})
    ->Unit(benchmark::kMicrosecond);

// drag, gravity, speed cap and move for every dot: the least a frame of dots can cost.
void integrateOnly(Game& game) {
  const int n = game.level.info.maxdots;
  for (int i = 0; i < n; ++i) {
    fizz::Dot& d = game.level.dots[i];
    const double keep = 1 - d.drag / 1000.0;
    d.vx = static_cast<float>(keep * d.vx);
    d.vy = static_cast<float>(keep * d.vy + d.gravity);
    const double s = std::sqrt(static_cast<double>(d.vx) * d.vx + static_cast<double>(d.vy) * d.vy);
    if (s > 25) {
      d.vx = static_cast<float>(25 * d.vx / s);
      d.vy = static_cast<float>(25 * d.vy / s);
    }
    d.lastx = d.x;
    d.lasty = d.y;
    d.x = static_cast<float>(static_cast<double>(d.x) + d.vx);
    d.y = static_cast<float>(static_cast<double>(d.y) + d.vy);
  }
}

void BM_BareIntegrate(benchmark::State& state) {
  const int dots = static_cast<int>(state.range(0));
  auto game = fizz::scenes::pile(dots);
  fizz::FakeHost host = headlessHost();
  for (int k = 0; k < kWarmupFrames; ++k) fizz::runFrame(*game, host, false);
  for (auto _ : state) {
    integrateOnly(*game);
    benchmark::DoNotOptimize(game->level.dots[0].y);
  }
  state.SetLabel("pile");
}
BENCHMARK(BM_BareIntegrate)->ArgName("dots")->Arg(4000)->Unit(benchmark::kMicrosecond);

#if FIZZ_HAVE_BOX2D

// Box2D works in metres and seconds: 50 level units to the metre, 66 frames a second.
constexpr double kUnitsPerMetre = 50;

struct PeerWorld {
  std::unique_ptr<b2World> world;
  std::vector<b2Body*> dots;   // by dot row
  std::vector<b2Vec2> spouts;  // launch points, metres
  std::vector<b2Vec2> launch;  // launch velocities, metres per second
  float floorY = 0;            // metres
  int respawns = 0;
};

b2Vec2 metres(double x, double y) {
  return {static_cast<float>(x / kUnitsPerMetre), static_cast<float>(y / kUnitsPerMetre)};
}
b2Vec2 metresPerSecond(double vx, double vy) { return metres(vx * kFramesPerSecond, vy * kFramesPerSecond); }

PeerWorld mirror(const Game& game) {
  PeerWorld peer;
  const double g = 0.9 * kFramesPerSecond * kFramesPerSecond / kUnitsPerMetre;
  peer.world = std::make_unique<b2World>(b2Vec2(0, static_cast<float>(g)));
  const fizz::Level& level = game.level;
  for (int p = 0; p <= level.highestplatform; ++p) {
    const fizz::Platform& q = level.platforms[p];
    if (!q.inuse) continue;
    if (q.kind == fizz::Kind::Spout) {
      peer.spouts.push_back(metres(q.x, q.y));
      peer.launch.push_back(metresPerSecond(q.dx / 10.0, q.dy / 10.0));
      continue;
    }
    if (!fizz::isSolidKind(q.kind)) continue;
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = metres(q.x + q.w / 2.0, q.y + q.h / 2.0);
    b2Body* body = peer.world->CreateBody(&bd);
    b2PolygonShape box;
    box.SetAsBox(static_cast<float>(q.w / 2.0 / kUnitsPerMetre),
                 static_cast<float>(q.h / 2.0 / kUnitsPerMetre));
    b2FixtureDef fd;
    fd.shape = &box;
    fd.friction = 0.12f;
    fd.filter.categoryBits = 1;
    fd.filter.maskBits = 0xFFFF;
    body->CreateFixture(&fd);
  }
  for (int i = 0; i < level.info.maxdots; ++i) {
    const fizz::Dot& d = level.dots[i];
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = metres(d.x, d.y);
    bd.linearVelocity = metresPerSecond(d.vx, d.vy);
    b2Body* body = peer.world->CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = static_cast<float>(d.size / 2.0 / kUnitsPerMetre);
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1;
    fd.friction = 0.12f;
    fd.restitution = 0.4f;
    fd.filter.categoryBits = 2;  // dots pass through each other
    fd.filter.maskBits = 1;
    body->CreateFixture(&fd);
    peer.dots.push_back(body);
  }
  peer.floorY = static_cast<float>(game.sim.floory / kUnitsPerMetre);
  return peer;
}

// Both worlds hold the same bodies: one static box per block with the block's place and
// size, one circle per dot at the dot's place with its radius. Empty when they do.
std::string differences(const Game& game, const PeerWorld& peer) {
  int blocks = 0, boxes = 0;
  for (int p = 0; p <= game.level.highestplatform; ++p) {
    const fizz::Platform& q = game.level.platforms[p];
    blocks += q.inuse && fizz::isSolidKind(q.kind);
  }
  std::vector<const b2Body*> statics;
  for (const b2Body* b = peer.world->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_staticBody) statics.push_back(b);
  std::reverse(statics.begin(), statics.end());  // the body list runs newest first
  for (int p = 0; p <= game.level.highestplatform; ++p) {
    const fizz::Platform& q = game.level.platforms[p];
    if (!q.inuse || !fizz::isSolidKind(q.kind)) continue;
    if (boxes >= static_cast<int>(statics.size())) break;
    const b2AABB box = statics[boxes++]->GetFixtureList()->GetAABB(0);
    const double r = b2_polygonRadius * kUnitsPerMetre + 1e-3;
    if (std::fabs(box.lowerBound.x * kUnitsPerMetre - q.x) > r ||
        std::fabs(box.upperBound.y * kUnitsPerMetre - (q.y + q.h)) > r)
      return "block " + std::to_string(p) + " is not where its box is";
  }
  if (boxes != blocks || static_cast<int>(statics.size()) != blocks)
    return std::to_string(blocks) + " blocks against " + std::to_string(statics.size()) + " boxes";
  if (static_cast<int>(peer.dots.size()) != game.level.info.maxdots) return "not one circle per dot";
  for (int i = 0; i < game.level.info.maxdots; ++i) {
    const fizz::Dot& d = game.level.dots[i];
    const b2Body* b = peer.dots[i];
    const b2Vec2 at = b->GetPosition();
    const float r = b->GetFixtureList()->GetShape()->m_radius;
    if (std::fabs(at.x * kUnitsPerMetre - d.x) > 1e-2 || std::fabs(at.y * kUnitsPerMetre - d.y) > 1e-2 ||
        std::fabs(r * kUnitsPerMetre - d.size / 2) > 1e-3 || b->GetType() != b2_dynamicBody)
      return "dot " + std::to_string(i) + " differs";
  }
  return {};
}

// The peer's frame: one step, then every dot below the floor line goes back to a spout
// with the spout's velocity plus the same spread our dots get.
void peerFrame(PeerWorld& peer, int maxdots) {
  peer.world->Step(static_cast<float>(1 / kFramesPerSecond), 8, 3);
  for (int i = 0; i < static_cast<int>(peer.dots.size()); ++i) {
    b2Body* b = peer.dots[i];
    if (b->GetPosition().y <= peer.floorY || peer.spouts.empty()) continue;
    const size_t s = static_cast<size_t>(peer.respawns++) % peer.spouts.size();
    const double spread = 2 * 3.14 * i / (maxdots + 1.0);
    const b2Vec2 v =
        peer.launch[s] + metresPerSecond(2.5 * std::cos(77 * spread), 2.5 * std::sin(777 * spread));
    b->SetTransform(peer.spouts[s], 0);
    b->SetLinearVelocity(v);
    b->SetAwake(true);
  }
}

void BM_Box2DStep(benchmark::State& state) {
  const SceneEntry& scene = kScenes[state.range(0)];
  const int dots = static_cast<int>(state.range(1));
  auto game = scene.build(dots);
  PeerWorld peer = mirror(*game);
  peer.world->SetContinuousPhysics(state.range(2) != 0);
  if (const std::string why = differences(*game, peer); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (int k = 0; k < kWarmupFrames; ++k) peerFrame(peer, dots);
  for (auto _ : state) {
    peerFrame(peer, dots);
    benchmark::DoNotOptimize(peer.dots[0]->GetPosition());
  }
  state.SetLabel(scene.name);
  state.counters["respawns_per_frame"] =
      static_cast<double>(peer.respawns) / static_cast<double>(state.iterations() + kWarmupFrames);
}
// Box2D's continuous collision (on by default) keeps its dots from tunnelling, as our swept
// test does; in "dense" it makes a single step take minutes at 4000 dots, so "dense" runs
// without it, and "rain" and "pile" run both ways.
BENCHMARK(BM_Box2DStep)
    ->ArgNames({"scene", "dots", "ccd"})
    ->ArgsProduct({{0, 1}, {150, 1000, 4000}, {1, 0}})
    ->ArgsProduct({{2}, {150, 1000, 4000}, {0}})
    ->Unit(benchmark::kMicrosecond);

#endif  // FIZZ_HAVE_BOX2D

}  // namespace
