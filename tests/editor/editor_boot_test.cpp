/*
 * Checks that the fixture's boot leaves the game in the map editor, paused, with no row in use up
 * to the scan limit and nothing selected.
 */
#include "editor/editor_state.h"
#include "editor_fixture.h"

namespace fizz::test {
namespace {

TEST_F(EditorFixture, StartsOnAnEmptyPausedMapInTheMapEditor) {
  EXPECT_EQ(game->loop.mode, Mode::MapEdit);
  EXPECT_EQ(game->loop.speed, -1);
  for (int i = 0; i <= kPlatformScanLast; ++i) ASSERT_FALSE(row(i).inuse) << i;
  EXPECT_EQ(game->selection.selplatform, -1);
}

}  // namespace
}  // namespace fizz::test
